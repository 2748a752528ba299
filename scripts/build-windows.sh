#!/usr/bin/env bash
# Builds the engine, its tests, the program and the dialog's tests for
# Windows with Debian's mingw-w64 into $TRAWLIX_BUILD_DIR/windows (default
# build/windows), and wxWidgets for Windows first where it is missing.
# Trawlix.exe and addrsift.dll land side by side in its bin folder. The
# end-to-end test under Wine compares its list with the native build's in
# $TRAWLIX_BUILD_DIR/native, which the test command builds first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRAWLIX_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
wx_config=$("$root/scripts/build-wxwidgets-windows.sh" "$build/wxwidgets-windows")

cmake -S "$root" -B "$build/windows" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$(dirname "$(dirname "$wx_config")")" \
  -DwxWidgets_CONFIG_EXECUTABLE="$wx_config" \
  -DTRAWLIX_GTK_PROGRAM="$build/native/app/Trawlix" \
  -DTRAWLIX_BUILD_BENCH=OFF
cmake --build "$build/windows" -j "$(nproc)"
