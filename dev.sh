#!/usr/bin/env bash
# Set-up, build and run on Debian 12.
#   ./dev.sh run    install what is missing, build, start the calculator
#   ./dev.sh test   install what is missing, check the formatting against
#                   .clang-format, build, run every test: the suite, the
#                   suite again under AddressSanitizer and
#                   UndefinedBehaviorSanitizer computing with the software
#                   extended type, the Qt-free checks cross-built for ARM64
#                   under qemu, and the fuzzers (number rules, command line,
#                   plan writers, tanks file) for half a minute each, one per
#                   core
#   ./dev.sh quick  the suite only, in build/
#   ./dev.sh soak   the long soak through the window (100,000 events)
#   ./dev.sh bench  the window benchmark (start-up to the first frame and peak
#                   memory against a bare Qt window, then handler times),
#                   a tank of 5,000 logbook entries opened (read, tabled,
#                   projected, charted), then the web page's (first-load
#                   transfer, first plan)
#   ./dev.sh package  build the Debian package (debian/) from a clean copy in
#                   build-deb/ and print the .deb's path; ./dev.sh test ends
#                   by building and checking it (tools/package-check.sh)
#   ./dev.sh orig [TAG]  the upstream tarball of a release from its tag
#                   (default v<version>): build-orig/zelcalc_<version>.orig.tar.xz,
#                   the Debian source package's orig tarball
#   ./dev.sh windows  cross-build for Windows (zelcalc.exe, zelcalc-cli.exe,
#                   the installer, the portable zip, the winget manifest)
#                   and run the Windows checks under Wine;
#                   `test` runs these checks at its end too
#   ./dev.sh web [--base /path/] [--port N]  build the web page (web/) with
#                   emscripten into build-web/site and serve it on 127.0.0.1,
#                   printing the address; `test` runs its checks too
#                   (tools/web-check.sh: node and chromium)
#   ./dev.sh screens  screenshots of the window under a light and a dark
#                   desktop theme, in build/screens/, and the software
#                   centre's screenshots in app/screenshots/
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake g++ ninja-build qt6-base-dev qt6-qpa-plugins libgl-dev fonts-wine
          fonts-dejavu-core locales clang libclang-rt-14-dev g++-aarch64-linux-gnu
          qemu-user-static)
# The plan's CSV, iCalendar and PDF files are read back by real parsers and
# clients (khal imports the calendars one after another); the window's Qt
# dialogs and menus load Qt's Russian texts.
PACKAGES+=(python3 python3-icalendar python3-dateutil poppler-utils khal qt6-translations-l10n)
# The command line's JSON is read back by jq as a script would.
PACKAGES+=(jq)
# The user's tanks are kept in SQLite (the system library); its own shell
# reads the store back in the tests as a user would.
PACKAGES+=(libsqlite3-dev sqlite3)
# The independent reference of tests/reference computes with GMP's rationals.
PACKAGES+=(libgmp-dev)
# The accessibility-bus test: an X server, a session bus, AT-SPI and its
# Python client.
PACKAGES+=(xvfb dbus at-spi2-core python3-pyatspi)
# The start-up benchmark (built with the rest) watches the X server for the
# window's first frame through the DAMAGE extension.
PACKAGES+=(pkg-config libxcb-damage0-dev)
# Every C++ file is checked against .clang-format before the test build.
PACKAGES+=(clang-format)
# `zelcalc today --notify` sends its notification through sd-bus; its test
# serves the notification with python3-dbus on a bus of its own and checks
# the reminder's timer with systemd-analyze.
PACKAGES+=(libsystemd-dev python3-dbus python3-gi systemd)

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
        as_root apt-get update -q -o DPkg::Lock::Timeout=600
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            -o DPkg::Lock::Timeout=600 "${missing[@]}"
    fi
    # The tests also run under a Russian locale (comma as decimal separator).
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
        as_root localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || echo "warning: could not generate ru_RU.UTF-8"
    fi
    # The printed page's paper follows LC_PAPER: Letter under en_US.
    if ! locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then
        as_root localedef -i en_US -f UTF-8 en_US.UTF-8 || echo "warning: could not generate en_US.UTF-8"
    fi
    # The shown digits are checked under a locale whose decimal point is two
    # bytes ("٫"), as a toolkit sets it from the environment.
    if ! locale -a 2>/dev/null | grep -qi '^ps_AF\.utf-\?8$'; then
        as_root localedef -i ps_AF -f UTF-8 ps_AF.UTF-8 || echo "warning: could not generate ps_AF.UTF-8"
    fi
}

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}

# Runs a stage of the tests and says how long it took.
timed() {
    local start=$SECONDS
    "$@"
    echo "== ${*:1:2}: $((SECONDS - start)) s"
}

suite() {
    build "$@"
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)"
}

# Building the Debian package and checking it (./dev.sh package, ./dev.sh test):
# the catalogue composer, and Debian's i386 and s390x cross compilers for the
# package's build-time checks under qemu.
PACKAGE_TOOLS=(build-essential debhelper lintian appstream appstream-compose desktop-file-utils
               g++-i686-linux-gnu g++-s390x-linux-gnu qemu-user-static)
# The Windows build and its checks under Wine (./dev.sh windows, ./dev.sh test).
# The winget manifest is read back by python3-yaml. SQLite is Debian's sqlite3
# source package (tools/fetch-sqlite-source.sh): dpkg-source unpacks it with
# Debian's patches, tclsh makes its amalgamation, MinGW-w64's C compiler
# builds it.
WINDOWS_TOOLS=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 nsis xvfb xauth
               python3-yaml dpkg-dev tcl)
# The window driven from outside Wine by X events, its clipboard read back.
WINDOWS_TOOLS+=(xdotool xclip)

# The web page (./dev.sh web, ./dev.sh test): Debian's emscripten and node,
# the icons drawn from the SVG, and chromium driven over WebDriver.
WEB_TOOLS=(emscripten nodejs librsvg2-bin chromium chromium-driver python3-selenium)
# axe-core comes from the npm registry: Debian's npm where node brings none.
command -v npm >/dev/null || WEB_TOOLS+=(npm)

case "${1:-}" in
    run)
        install_missing
        build build -DBUILD_TESTING=OFF
        exec ./build/app/zelcalc
        ;;
    quick)
        install_missing
        suite build -DBUILD_TESTING=ON
        ;;
    test)
        install_missing "${PACKAGE_TOOLS[@]}" "${WINDOWS_TOOLS[@]}" "${WEB_TOOLS[@]}"
        timed tools/format-check.sh
        # Line tables are all the debug information a failing test's trace
        # needs, at a third less compile time than -g.
        timed suite build -DBUILD_TESTING=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
        # The sanitizers' suite computes with the software extended type:
        # the x87 unit's suite above, the software type's here, each figure
        # checked once on either.
        timed suite build-san -DBUILD_TESTING=ON -DZEL_SANITIZE=ON -DZEL_SOFT_EXTENDED=ON \
            -DZEL_BENCH=OFF
        timed tools/arm64-check.sh build-arm64
        timed tools/fuzz-check.sh "${ZEL_FUZZ_SECONDS:-30}"
        timed tools/package-check.sh build-deb
        timed tools/windows-check.sh build-win
        timed tools/web-check.sh build-web
        ;;
    package)
        install_missing "${PACKAGE_TOOLS[@]}"
        tools/build-package.sh build-deb
        ;;
    orig)
        tools/orig-tarball.sh "${@:2}"
        ;;
    soak)
        install_missing
        build build -DBUILD_TESTING=ON
        ZEL_SOAK_EVENTS=${ZEL_SOAK_EVENTS:-100000} QT_QPA_PLATFORM=offscreen ./build/tests/soak_test
        ;;
    bench)
        install_missing "${WEB_TOOLS[@]}"
        build build -DBUILD_TESTING=ON
        bench/run-window-bench.sh build
        ./build/bench/logbook_bench
        bench/run-web-bench.sh build-web 7
        ;;
    windows)
        install_missing "${WINDOWS_TOOLS[@]}"
        tools/windows-check.sh build-win
        for f in zelcalc.exe zelcalc-cli.exe zelcalc-1.0.0-setup.exe zelcalc-1.0.0-win64.zip \
                 winget/Zelcalc.Zelcalc/1.0.0; do
            echo "$PWD/build-win/$f"
        done
        ;;
    web)
        install_missing "${WEB_TOOLS[@]}"
        tools/web-build.sh build-web
        exec /usr/bin/python3 tools/web-serve.py build-web/site "${@:2}"
        ;;
    screens)
        install_missing qt6-gtk-platformtheme imagemagick xdotool
        build build -DBUILD_TESTING=OFF
        tools/theme-screenshots.sh build/app/zelcalc build/screens
        tools/catalogue-screenshots.sh build/app/zelcalc app/screenshots
        ;;
    *)
        echo "usage: $0 run|test|quick|soak|bench|package|orig|windows|web|screens" >&2
        exit 2
        ;;
esac
