#!/usr/bin/env bash
# Measures, in one run, the dialog's scan under Wine against the Windows
# engine's SearchFolder under Wine on the same generated tree, both against
# the GTK build's, the steps and calls that make up a file's cost on both
# platforms, and the list rendered into the address box with each
# separator. Builds what it needs optimised: the benchmarks with the
# program natively and for Windows (with wxWidgets and Google Benchmark for
# Windows where missing). Each benchmark runs repeatedly, shuffled, under
# Xvfb; the medians and their ratios are printed at the end. Extra
# arguments go to each benchmark program (for instance
# --benchmark_filter=Dialog).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRAWLIX_BUILD_DIR:-$root/build}
native="$build/bench-native"
windows="$build/bench-windows"
jobs=$(nproc)

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAWLIX_BUILD_TESTS=OFF
cmake --build "$native" -j "$jobs" --target dialog_scan_bench file_calls_bench address_box_bench

wx_config=$("$root/scripts/build-wxwidgets-windows.sh" "$build/wxwidgets-windows")
benchmark_dir=$("$root/scripts/build-benchmark-windows.sh" "$build/benchmark-windows")
cmake -S "$root" -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAWLIX_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$(dirname "$(dirname "$wx_config")")" \
  -DwxWidgets_CONFIG_EXECUTABLE="$wx_config" \
  -Dbenchmark_DIR="$benchmark_dir"
cmake --build "$windows" -j "$jobs" --target dialog_scan_bench file_calls_bench windows_yield_bench \
  address_box_bench

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# Mono and Gecko are never needed and their installers would only slow the
# prefix's first start.
export WINEPREFIX="$windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true
         --benchmark_enable_random_interleaving=true --benchmark_out_format=json)

# Each program on a display of its own, one after another.
on_display() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}
for program in dialog_scan_bench file_calls_bench address_box_bench; do
  echo "== native $program"
  on_display "$native/bench/$program" "${options[@]}" --benchmark_out="$results/native-$program.json" "$@"
done
# In the results' folder, so that the output's path needs no translation.
for program in dialog_scan_bench file_calls_bench windows_yield_bench address_box_bench; do
  echo "== Wine $program.exe"
  (cd "$results" && on_display wine "$windows/bin/$program.exe" "${options[@]}" \
     --benchmark_out="wine-$program.json" "$@")
done

python3 - "$results" <<'EOF'
import glob, json, os, sys

def medians(platform):
    found = {}
    for path in glob.glob(os.path.join(sys.argv[1], platform + "-*.json")):
        # A program whose benchmarks the filter left out writes nothing.
        if os.path.getsize(path) == 0:
            continue
        for run in json.load(open(path))["benchmarks"]:
            if run.get("aggregate_name") == "median":
                name = run["run_name"].removesuffix("/real_time")
                found[name] = (run["real_time"], run.get("items_per_second"))
    return found

native, wine = medians("native"), medians("wine")
print("\nmedian real time of one run, and per file (per address for the renderings)")
print(f"  {'':24} {'GTK build':>22} {'under Wine':>22} {'Wine/GTK':>9}")
for name in sorted(set(native) | set(wine), key=lambda n: (n not in native, n)):
    cells = []
    for platform in (native, wine):
        if name in platform:
            ms, per_second = platform[name]
            cells.append(f"{ms:9.1f} ms {1e6 / per_second:7.1f} us" if per_second else f"{ms:9.1f} ms {'':10}")
        else:
            cells.append(f"{'':22}")
    ratio = f"{wine[name][0] / native[name][0]:8.1f}x" if name in native and name in wine else ""
    print(f"  {name[3:]:24} {cells[0]} {cells[1]} {ratio}")
for platform, label in ((native, "GTK build"), (wine, "under Wine")):
    if "BM_DialogScan" in platform and "BM_SearchFolder" in platform:
        print(f"DialogScan / SearchFolder, {label}: "
              f"{platform['BM_DialogScan'][0] / platform['BM_SearchFolder'][0]:.1f}x")
print("\nthe address box: each rendering on one line against the same list a line each")
for platform, label in ((native, "GTK build"), (wine, "under Wine")):
    for name in sorted(platform):
        parts = name.split("/")
        if parts[0] == "BM_Render" and parts[1] != "new_line" and f"BM_Render/new_line/{parts[2]}" in platform:
            ratio = platform[name][0] / platform[f"BM_Render/new_line/{parts[2]}"][0]
            print(f"  {label:10} {parts[1]:8} {parts[2]:>6}: {ratio:6.1f}x")
EOF
