#!/usr/bin/env bash
# Screenshots of the window under the default light theme and under GNOME's
# Adwaita dark through Qt's GTK platform theme, each on its own X server:
#   tools/theme-screenshots.sh build/app/zelcalc OUTDIR
# writes OUTDIR/light.png and OUTDIR/dark.png (needs xvfb, imagemagick and
# qt6-gtk-platformtheme; ./dev.sh screens installs them).
set -euo pipefail
app=$(realpath "$1")
out=${2:-build/screens}
mkdir -p "$out"

shoot() {
    local name=$1
    shift
    local fifo display xvfb pid
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    env DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" "$app" &
    pid=$!
    # The window maps and paints well within this on an idle machine.
    sleep "${ZEL_SCREENSHOT_WAIT:-4}"
    DISPLAY=":$display" import -window root "$out/$name.png"
    kill "$pid" "$xvfb"
    wait "$pid" "$xvfb" 2>/dev/null || true
    echo "$out/$name.png"
}

shoot light env -u QT_QPA_PLATFORMTHEME
shoot dark env QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
