#!/usr/bin/env bash
# Builds the web page (web/) with Debian's emscripten into build-dir/site, a
# folder of static files, and prints its size, raw and as gzip sends it.
#   tools/web-build.sh [build-dir]      (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
cmake -S . -B "$dir" -G Ninja --toolchain "$PWD/cmake/toolchain-emscripten.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build "$dir" --parallel "$(nproc)"
raw=$(find "$dir/site" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
gz=0
while IFS= read -r f; do gz=$((gz + $(gzip -9c "$f" | wc -c))); done < <(find "$dir/site" -type f)
echo "site: $dir/site, $(find "$dir/site" -type f | wc -l) files, $raw bytes ($gz gzip)"
