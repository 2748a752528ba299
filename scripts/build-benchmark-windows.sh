#!/usr/bin/env bash
# Builds Google Benchmark for Windows from Debian's own source package, the
# version the native benchmarks use, with the mingw-w64 toolchain of the
# Windows build, as a static library installed into DIR (default
# build/benchmark-windows). A build whose source version, compiler and
# options are unchanged is reused. Prints the folder of its CMake package.
# Usage: build-benchmark-windows.sh [DIR]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mkdir -p "${1:-$root/build/benchmark-windows}" && cd "${1:-$root/build/benchmark-windows}" && pwd)
host=x86_64-w64-mingw32
version=$(dpkg-query -W -f='${source:Version}' libbenchmark-dev)

options=(
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
  -DGIT_VERSION="${version%%-*}"     # as Debian's build gives it: the source has no git history
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DBENCHMARK_ENABLE_TESTING=OFF     # its own tests
  -DBENCHMARK_ENABLE_INSTALL=ON
  -DBENCHMARK_ENABLE_WERROR=OFF      # warnings of a newer compiler than its own
  -DBENCHMARK_ENABLE_LTO=OFF
)
stamp="$version $($host-g++-posix --version | head -n 1) ${options[*]}"
package_dir="$dir/install/lib/cmake/benchmark"

if [ -f "$package_dir/benchmarkConfig.cmake" ] && [ "$(cat "$dir/install/stamp" 2>/dev/null)" = "$stamp" ]; then
  echo "$package_dir"
  exit 0
fi

rm -rf "$dir/build" "$dir/install"
# The source of the native benchmarks' library, from the archive it came from.
source_dir=$("$root/scripts/fetch-debian-source.sh" libbenchmark-dev "$dir")

echo "Building Google Benchmark $version for Windows (log: $dir/build.log)" >&2
if ! { cmake -S "$source_dir" -B "$dir/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$dir/install" "${options[@]}" &&
       cmake --build "$dir/build" -j "$(nproc)" && cmake --install "$dir/build"; } > "$dir/build.log" 2>&1; then
  tail -n 40 "$dir/build.log" >&2
  exit 1
fi
echo "$stamp" > "$dir/install/stamp"
echo "$package_dir"
