#!/usr/bin/env bash
# Builds the benchmarks optimised and runs every one of them: seven
# repetitions each, shuffled so that a change of load hits a scan and its
# baseline alike, reported as mean, median and spread. Extra arguments go to
# each program (for instance --benchmark_filter=SearchBuffer).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRAWLIX_BUILD_DIR:-$root/build}/bench

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTRAWLIX_BUILD_APP=OFF -DTRAWLIX_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

for program in "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true "$@"
done
