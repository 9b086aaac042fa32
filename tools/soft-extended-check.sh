#!/usr/bin/env bash
# The whole test suite once more with the software extended type forced on
# x86-64 (-DZEL_SOFT_EXTENDED=ON), in a build directory of its own. Needs the
# packages that ./dev.sh installs.
#   tools/soft-extended-check.sh [build-dir]      (default build-soft)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-soft}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZEL_SOFT_EXTENDED=ON
cmake --build "$dir" --parallel "$(nproc)"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
