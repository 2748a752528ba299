#!/usr/bin/env bash
# Installs what is missing, builds Trawlix and starts it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${TRAWLIX_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build/native" -G Ninja
cmake --build "$build/native" -j "$(nproc)" --target Trawlix
exec "$build/native/app/Trawlix"
