#!/usr/bin/env bash
# Builds the fuzz targets with clang, replays their seeds and saved
# regression inputs, then fuzzes each one for a bounded time.
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: $0 BUILD_DIR [SECONDS_PER_TARGET]}
seconds=${2:-30}
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTRAWLIX_FUZZ=ON \
  -DTRAWLIX_BUILD_APP=OFF -DTRAWLIX_BUILD_TESTS=OFF -DTRAWLIX_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -L fuzz

# New inputs go to the first folder, which lasts between runs of this build;
# a crash input goes to the artifacts folder and fails the run.
for target in search_buffer search_pdf_buffer name_matches_pattern; do
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  log=$build/fuzz_$target.log
  mkdir -p "$corpus" "$artifacts"
  echo "-- fuzz_$target, $seconds s"
  if ! "$build/fuzz/fuzz_$target" "$corpus" "$build/fuzz/seeds/$target" \
      -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target failed: the input is in $artifacts/;" \
      "add it to fuzz/regressions/$target/ once fixed"
    exit 1
  fi
  grep -E "^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)" "$log"
done
