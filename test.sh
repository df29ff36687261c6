#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   ./test.sh             normal build in build/
#   ./test.sh --sanitize  core and command-line tests under AddressSanitizer + UBSan in build-asan/
set -euo pipefail
cd "$(dirname "$0")"

sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    -h|--help) sed -n '2,4p' "$0"; exit 0 ;;
    *) echo "test.sh: unknown option $arg" >&2; exit 1 ;;
  esac
done

packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
          zlib1g-dev nlohmann-json3-dev libcli11-dev libcmark-dev libqpdf-dev libhowardhinnant-date-dev tzdata xvfb xauth qt6-svg-dev
          fonts-liberation2 poppler-utils help2man desktop-file-utils
          dpkg-dev file lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  else
    echo "Missing packages (run as root or install them): ${missing[*]}" >&2
  fi
fi

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
if [ "$sanitize" = 1 ]; then
  dir=build-asan
  # GCC leaves float-to-integer conversions that overflow out of -fsanitize=undefined; they are
  # undefined behaviour all the same (a huge value from a damaged file cast to an int).
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DPVORVANO_SANITIZE=ON -DPVORVANO_GUI=OFF \
        -DPVORVANO_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=float-cast-overflow"
  # Any report ends the test with an error; leaks are reported at exit.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
else
  dir=build
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$dir" -j "$jobs"
# A test that hangs (a dialog waiting for input that never comes) fails after five minutes
# instead of holding the run until CI gives up.
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
