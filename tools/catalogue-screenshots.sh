#!/usr/bin/env bash
# The screenshots of the software-centre page (the AppStream metadata's
# <screenshots>), at 16:9 as AppStream recommends: the window's fixed 788x486
# set on an 864x486 canvas, and the top of the printed page at the same size.
#   tools/catalogue-screenshots.sh build/app/zelcalc [OUTDIR]   (default app/screenshots)
# writes OUTDIR/plan.png (the first plan tab, the default), OUTDIR/calculators.png
# (the other calculations tab) and OUTDIR/page.png (zelcalc plan --pdf). Needs
# xvfb, xdotool, imagemagick and poppler-utils; ./dev.sh screens installs them.
set -euo pipefail
app=$(realpath "$1")
out=${2:-app/screenshots}
mkdir -p "$out"
size=864x486
# The window shows its start values (on a store of its own that does not
# exist, never the user's tanks); the page the README's example.
store=$(mktemp -d)/zelcalc.db
inputs=(--volume 60 --no3 10)

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$fifo"
rm -f "$fifo"
export DISPLAY=":$display"
env -u QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM=xcb LC_ALL=ru_RU.UTF-8 "$app" --data "$store" &
pid=$!
trap 'kill $pid $xvfb 2>/dev/null || true' EXIT
win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
sleep "${ZEL_SCREENSHOT_WAIT:-3}"

# The window shot as is, centred on a canvas of the window's own face colour.
shot() {
    import -window "$win" png:- |
        convert - -background "$(import -window "$win" -crop 1x1+2+2 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1)" \
            -gravity center -extent "$size" -strip "$out/$1.png"
    echo "$out/$1.png"
}
shot plan
# The tab bar sits at the page control's top (qt/window.cpp: y 161); the third
# tab starts past the two plan tabs.
xdotool mousemove --window "$win" 230 172 click 1
sleep 1
shot calculators

tmp=$(mktemp -d)
LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen "$app" plan "${inputs[@]}" --pdf "$tmp/plan.pdf"
pdftoppm -png -scale-to-x "${size%x*}" -scale-to-y -1 -singlefile "$tmp/plan.pdf" "$tmp/page"
convert "$tmp/page.png" -gravity north -crop "$size+0+0" +repage -strip "$out/page.png"
rm -rf "$tmp"
echo "$out/page.png"
