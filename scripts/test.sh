#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# native build, the engine again under AddressSanitizer and
# UndefinedBehaviorSanitizer, short fuzzing runs, then the engine, the
# program and their tests built for Windows and run under Wine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRAWLIX_BUILD_DIR:-$root/build}
jobs=$(nproc)

"$root/scripts/install-deps.sh"

echo "== native build"
cmake -S "$root" -B "$build/native" -G Ninja
cmake --build "$build/native" -j "$jobs"
# Without -noreset the X server resets whenever its last client has gone, and
# a GUI test that connects meanwhile is refused.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build/native" --output-on-failure -j "$jobs"

echo "== sanitizer build"
cmake -S "$root" -B "$build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTRAWLIX_SANITIZE=ON -DTRAWLIX_BUILD_APP=OFF -DTRAWLIX_BUILD_BENCH=OFF
cmake --build "$build/sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build/sanitize" --output-on-failure -j "$jobs" -L engine

echo "== fuzzing (clang, libFuzzer with ASan and UBSan)"
"$root/scripts/fuzz.sh" "$build/fuzz" 30

echo "== Windows build, tested under Wine"
"$root/scripts/build-windows.sh"
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build/windows" --output-on-failure -j "$jobs"

echo "== all tests passed"
