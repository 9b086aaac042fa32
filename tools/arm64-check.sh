#!/usr/bin/env bash
# The ARM64 cross check: builds the Qt-free libraries (numrules, calc) and
# their plain C++ checks (the worked examples, the digest of a million
# operands' results that the x87 unit gives) for aarch64 with Debian's cross
# compiler and runs them under qemu-user-static. ARM64's long double is a
# 128-bit format, so Ext computes with the software extended type there; the
# digits must not change.
#   tools/arm64-check.sh [build-dir]      (default build-arm64)
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++-aarch64-linux-gnu qemu-user-static)
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

dir=${1:-build-arm64}
cmake -S . -B "$dir" -G Ninja \
    --toolchain "$PWD/cmake/toolchain-aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$dir" --parallel "$(nproc)"
ctest --test-dir "$dir" --output-on-failure
