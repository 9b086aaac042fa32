#!/usr/bin/env bash
# The test suite once more with the software extended type forced on x86-64
# (-DZEL_SOFT_EXTENDED=ON), in a build directory of its own: every check of
# the arithmetic and the command line's figures. The Qt window's tests are
# left out: the window only shows the figures, and the Windows window, which
# computes with the same type, runs the scenario table under Wine. Needs the
# packages that ./dev.sh installs.
#   tools/soft-extended-check.sh [build-dir]      (default build-soft)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-soft}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DZEL_SOFT_EXTENDED=ON \
    -DZEL_WINDOW_TESTS=OFF -DZEL_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$dir" --parallel "$(nproc)"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
