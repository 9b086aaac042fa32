#!/usr/bin/env bash
# Screenshots of the window under the default light theme and under GNOME's
# Adwaita dark through Qt's GTK platform theme, at 1x and at 2x, each on its
# own X server:
#   tools/theme-screenshots.sh build/app/zelcalc OUTDIR
# writes OUTDIR/light.png, dark.png, light-2x.png and dark-2x.png (needs xvfb,
# imagemagick and qt6-gtk-platformtheme; ./dev.sh screens installs them).
set -euo pipefail
app=$(realpath "$1")
out=${2:-build/screens}
mkdir -p "$out"
# A store of its own that does not exist: the window shows the design's start,
# never the user's own tanks, and writes nothing.
store=$(mktemp -d)/zelcalc.db

shoot() {
    local name=$1
    shift
    local fifo display xvfb pid
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${SCREEN:-1024x640}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    env DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" "$app" --data "$store" &
    pid=$!
    # The window maps and paints well within this on an idle machine.
    sleep "${ZEL_SCREENSHOT_WAIT:-4}"
    DISPLAY=":$display" import -window root "$out/$name.png"
    kill "$pid" "$xvfb"
    wait "$pid" "$xvfb" 2>/dev/null || true
    echo "$out/$name.png"
}

shoot light env -u QT_QPA_PLATFORMTHEME -u QT_SCALE_FACTOR
shoot dark env -u QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
SCREEN=1800x1100 shoot light-2x env -u QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR=2
SCREEN=1800x1100 shoot dark-2x env QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_SCALE_FACTOR=2
