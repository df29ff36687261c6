#!/usr/bin/env bash
# Builds what is missing and starts PV Orvano with the default parameter file.
# Without a display it says so and runs the default calculation on the command line instead.
set -euo pipefail
cd "$(dirname "$0")"
dir=build
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target pvorvano-cli shipped_data >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the default calculation on the command line."
  exec "$dir/bin/pvorvano-cli" calc "$dir/bin/Defaults.PVO" --format tsv
fi
cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" --target pvorvano >/dev/null
exec "$dir/bin/pvorvano" "$@"
