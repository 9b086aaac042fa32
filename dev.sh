#!/usr/bin/env bash
# Set-up, build and run on Debian 12.
#   ./dev.sh run    install what is missing, build, start the calculator
#   ./dev.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ ninja-build qt6-base-dev qt6-qpa-plugins libgl-dev fonts-wine
          fonts-dejavu-core locales)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
    # The tests also run under a Russian locale (comma as decimal separator).
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
        as_root localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || echo "warning: could not generate ru_RU.UTF-8"
    fi
}

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build build --parallel "$(nproc)"
}

case "${1:-}" in
    run)
        install_missing
        build -DBUILD_TESTING=OFF
        exec ./build/app/zelcalc
        ;;
    test)
        install_missing
        build -DBUILD_TESTING=ON
        ctest --test-dir build --output-on-failure --parallel "$(nproc)"
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
