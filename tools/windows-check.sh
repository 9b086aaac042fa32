#!/usr/bin/env bash
# The Windows checks: cross-builds win/ with MinGW-w64 (zelcalc.exe,
# zelcalc-cli.exe, the installer) and runs its tests under Wine in a fresh
# Wine prefix with Tahoma, with an X display of its own (Xvfb) for the window: the
# portable checks, also on a thread started at 53-bit x87 precision; the
# command-line tests against zelcalc-cli.exe under a comma and a full-stop
# regional setting; the programs' resources; the window; a silent install and
# uninstall; SQLite as the programs link it; then from outside Wine, the
# portable zip's console program under a Russian and an English user locale
# and the window by real X events (tools/windows-outside-check.sh). Needs the
# packages of dev.sh (MinGW-w64, Wine, NSIS, Xvfb, Qt, Tcl and dpkg-dev for
# SQLite's source, xdotool and xclip).
#   tools/windows-check.sh [build-dir]      (default build-win)
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build-win}
# SQLite from Debian's sqlite3 source package, fetched into a cache outside
# the tree (once; later runs find it there).
sqlite=$(tools/fetch-sqlite-source.sh | tail -n1)
# Line tables are all the debug information a crash's trace needs, at a
# third less compile time than -g.
cmake -S . -B "$dir" -G Ninja --toolchain "$PWD/cmake/toolchain-mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SQLITE_SOURCE="$sqlite" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$dir" --parallel "$(nproc)"

export WINEPREFIX=$PWD/$dir/wineprefix WINEDEBUG=-all
# No Mono or Gecko download prompts, and no entries in this machine's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
displayfile=$(mktemp)
xvfb=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -f "$displayfile"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
[ -s "$displayfile" ] || { echo "windows-check: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$displayfile")

rm -rf "$WINEPREFIX"
wineboot --init </dev/null >/dev/null 2>&1
wineserver -w
# Tahoma, as every Windows has it (from fonts-wine), installed in the prefix
# so that the window's checks and pictures show what users see; a prefix
# without it draws the window in a wider substitute.
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
wine reg add "$fonts" /v "Tahoma (TrueType)" /d tahoma.ttf /f </dev/null >/dev/null 2>&1
wine reg add "$fonts" /v "Tahoma Bold (TrueType)" /d tahomabd.ttf /f </dev/null >/dev/null 2>&1
wineserver -w

# One Wine server for the checks, with the prefix's services started here:
# services that a test's program starts inherit its standard error, and a
# service's own crash report (Wine's ntoskrnl, now and then, at start) would
# then read as the program's. Tests labelled wineserver-w wait for the server
# to end, so they run after it is stopped.
status=0
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
# A fresh prefix takes a locale's settings on the first program run under
# it, and that first run may still read the previous ones: the console
# program runs once under each locale the tests use before they start.
for loc in ru_RU.UTF-8 C.UTF-8; do
    LANG=$loc LC_ALL=$loc wine "$dir/zelcalc-cli.exe" --version </dev/null >/dev/null 2>&1 || true
done
ctest --test-dir "$dir" --output-on-failure -LE wineserver-w </dev/null || status=1
wineserver -k
wineserver -w
ctest --test-dir "$dir" --output-on-failure -L wineserver-w </dev/null || status=1

# The programs as a user meets them, from outside Wine (about a minute): the
# zip's console program against the Linux program's digits, the window by
# real X events. The Linux program is the suite's (./dev.sh test builds it
# first), ZEL_LINUX_ZELCALC, or one built here.
linux=${ZEL_LINUX_ZELCALC:-build/app/zelcalc}
if [ ! -x "$linux" ]; then
    cmake -S . -B "$dir/linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DZEL_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
    cmake --build "$dir/linux" --parallel "$(nproc)" --target zelcalc
    linux=$dir/linux/app/zelcalc
fi
start=$SECONDS
tools/windows-outside-check.sh "$dir" "$linux" </dev/null || status=1
echo "windows-check: the outside checks took $((SECONDS - start)) s"
exit $status
