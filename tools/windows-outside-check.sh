#!/usr/bin/env bash
# The Windows programs as a user meets them, driven from outside Wine, in a
# prefix of their own made here:
#  - the portable zip's console program, unpacked onto the prefix's C: drive
#    and run from there: `plan --json` byte for byte the Linux program's under
#    a Russian user locale (ru_RU.UTF-8, decimal comma) and an English one
#    (C.UTF-8, full stop); and under the English locale with its decimal
#    symbol set to a comma by the user (the registry's Control Panel
#    International, as the regional settings write it), commas: the
#    separator is the user's setting, not the locale's default;
#  - the window, by real X mouse and key events (xdotool): a click on a day
#    cell, on a field of the header, on the tab row and on a mode button,
#    each followed by Ctrl+Shift+C, puts the plans on the clipboard, read back
#    outside Wine (xclip) and compared with the Linux program's `plan --csv`.
#   windows-outside-check.sh BUILD-DIR LINUX-ZELCALC
# Needs DISPLAY (an X server without a window manager), xdotool and xclip.
#
# How Wine takes the user locale: every Wine process reads it from its own
# environment (LC_ALL, else LC_MESSAGES, else LANG) and, when it differs from
# the LocaleName under HKCU\Control Panel\International, writes that key anew
# with its locale's values; GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT) reads
# the key. Two locales in one prefix at once therefore overwrite each other's
# settings, and that includes Wine's own services, which a server starts in
# the background from the environment of its first program (after
# `wineboot -i` under C.UTF-8, a Russian program printed "0.5" now and then).
# So each run here is alone: the server of the one before has ended.
set -uo pipefail
dir=$(realpath "$1")
linux=$(realpath "$2")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX=$dir/wineprefix-outside
failed=0
fail() {
    echo "FAIL $*"
    failed=1
}
ok() { echo "ok   $*"; }
work=$(mktemp -d)
window=
cleanup() {
    [ -n "$window" ] && xdotool windowclose "$window" 2>/dev/null
    wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

ru=ru_RU.UTF-8
rm -rf "$WINEPREFIX"
LC_ALL=$ru wineboot --init </dev/null >/dev/null 2>&1
wineserver -w
folder=$WINEPREFIX/drive_c/zelcalc
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$dir/zelcalc-1.0.0-win64.zip") || fail "cannot unpack the zip"

# The console program from its folder, alone in the prefix.
cli() {
    (cd "$folder" && LC_ALL=$1 wine ./zelcalc-cli.exe "${@:2}" </dev/null 2>&1)
    wineserver -w
}
same() {  # what, got, expected
    if [ "$2" = "$3" ]; then ok "$1"; else fail "$1: $(cut -c1-120 <<<"$2")"; fi
}
comma=$(LC_ALL=$ru "$linux" plan --json)
stop=$(LC_ALL=C.UTF-8 "$linux" plan --json)
[ "$comma" != "$stop" ] || fail "the Linux program's digits are the same under both locales"
same "zip's console program under $ru: the Linux digits" "$(cli $ru plan --json)" "$comma"
same "zip's console program under C.UTF-8: the Linux digits" "$(cli C.UTF-8 plan --json)" "$stop"
intl='HKCU\Control Panel\International'
LC_ALL=C.UTF-8 wine reg add "$intl" /v sDecimal /d , /f </dev/null >/dev/null 2>&1
wineserver -w
same "the user's own decimal symbol (a comma under C.UTF-8)" "$(cli C.UTF-8 plan --json)" "$comma"

# The window, under the Russian locale again, with a store of its own.
LC_ALL=$ru setsid wine "$folder/zelcalc.exe" --data 'C:\zelcalc\tanks.db' </dev/null >/dev/null 2>&1 &
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Калькулятор удобрений' | head -n1)
[ -n "$window" ] || { fail "the window did not appear"; exit 1; }
# Both plans as the clipboard holds them: the Linux table's cells, tabs
# between them (X gets the lines without their CRs).
expected=$(LC_ALL=$ru "$linux" plan --csv | sed 's/^\xEF\xBB\xBF//; s/\r$//; s/"//g; s/;/\t/g')
# Points of the window as the X server has it (Wine draws the caption and
# frame inside it, without a window manager): the plan tab at start.
points=("268 238 a day cell of Вариант 1 (Вт, ZEL Macro)"
        "530 40 the water volume's field"
        "52 193 the tab Вариант 1"
        "478 62 the NO3 mode button"
        "733 260 the single dose of ZEL Macro")
# Clicks the point, presses Ctrl+Shift+C; what the X clipboard then holds.
copied() {
    # xclip owns the clipboard (in the background) until the program takes it.
    printf 'untouched' | xclip -selection clipboard -i >/dev/null 2>&1
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
    xdotool key ctrl+shift+c
    local got=
    for _ in $(seq 30); do
        got=$(timeout 5 xclip -selection clipboard -o 2>/dev/null)
        [ "$got" != untouched ] && break
        sleep 0.1
    done
    printf '%s' "$got"
}
# The window fills its plans on its first timer ticks after it shows: the
# first point is tried again until they are there (or 20 s have passed).
read -r x y _ <<<"${points[0]}"
for _ in $(seq 20); do
    [ "$(copied "$x" "$y")" = "$expected" ] && break
    sleep 1
done
for p in "${points[@]}"; do
    read -r x y what <<<"$p"
    same "Ctrl+Shift+C after a click on $what: both plans on the X clipboard" \
        "$(copied "$x" "$y")" "$expected"
done
exit $failed
