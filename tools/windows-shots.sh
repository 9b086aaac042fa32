#!/usr/bin/env bash
# Pictures of the Win32 window under Wine, one per tab at 96 and at 144 dpi,
# as PNG files in BUILD/shots/ (tab1-96.png ... tab6-144.png, the fifth the
# tanks tab with three tanks saved, the sixth the logbook with a few entries),
# to set beside the Linux window's (./dev.sh screens). Uses the Wine prefix that
# tools/windows-check.sh left in the build folder (with Tahoma) and an Xvfb
# display of its own; needs ImageMagick.
#   tools/windows-shots.sh [build-dir]      (default build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$(realpath "${1:-build-win}")
[ -x "$dir/window_shots.exe" ] && [ -d "$dir/wineprefix" ] ||
    { echo "windows-shots: run tools/windows-check.sh $dir first" >&2; exit 1; }
export WINEPREFIX=$dir/wineprefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
export DISPLAY=:$(head -n1 "$displayfile")
mkdir -p "$dir/shots"
for dpi in 96 144; do
    tmp=$(mktemp -d)
    wine "$dir/window_shots.exe" "$(winepath -w "$tmp")" "$dpi" </dev/null
    for i in 1 2 3 4 5 6; do
        convert "$tmp/tab$i.bmp" "$dir/shots/tab$i-$dpi.png"
    done
    rm -rf "$tmp"
done
ls "$dir"/shots/*.png
