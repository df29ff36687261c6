#!/usr/bin/env bash
# Runs one fuzz target with the limits that define a fault: a run over 1 s, more than 256 MB.
#   fuzz/run_fuzzer.sh <fuzz build dir> <target> [seconds, default 600] [more libFuzzer options]
# Targets: param_file weather_file epw_import epw_gzip load_file recent_files load_series
# plot_block epw_hourly weather_paste sun_time pvgis_csv pvgis_json pvgis_epw nsrdb tmy3 tmy2.
# New inputs go to fuzz-out/<target>/corpus (the committed seeds in fuzz/corpus/<target> are
# only read); a crashing input is saved as fuzz-out/<target>/crash-*, timeout-* or oom-*, and
# the whole output to fuzz-out/<target>/log. Runs at the lowest priority.
#
# libFuzzer runs in fork mode and goes on after a crash, a timeout or running out of memory, so
# that one fault does not hide the next: every such input is kept, and the closing lines list
# them. Timeouts are wall-clock time: on a busy machine re-run a timeout-* input alone
# (<binary> <input>) to see whether the reader itself is slow.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 2 ]; then
  sed -n '2,9p' "$0"
  exit 1
fi
build="$(cd "$1" && pwd)"
target="$2"
seconds="${3:-600}"
shift $(($# < 3 ? $# : 3))
binary="$build/bin/fuzz_$target"
[ -x "$binary" ] || { echo "run_fuzzer.sh: $binary not built" >&2; exit 1; }

out="$root/fuzz-out/$target"
mkdir -p "$out/corpus"
dict=()
case "$target" in epw_*) dict=(-dict="$root/fuzz/epw.dict") ;; esac

# A small allocator quarantine: freed blocks AddressSanitizer keeps back to catch use after
# free would otherwise count against the 256 MB that the reader itself may use.
# The targets write each input to a scratch folder of their own under TMPDIR. libFuzzer ends
# its worker processes without running destructors, so the folders are collected here and
# removed at the end.
export TMPDIR="$out/tmp"
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS="quarantine_size_mb=32:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
nice -n 19 "$binary" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 -print_funcs=0 \
  -artifact_prefix="$out/" "${dict[@]}" "$@" \
  "$out/corpus" "$root/fuzz/corpus/$target" 2>&1 | tee "$out/log"
echo "inputs that failed (crash, timeout, out of memory):"
ls "$out" | grep -E '^(crash|timeout|oom|leak)-' || echo "  none"
