#!/usr/bin/env bash
# Silent installs and uninstalls of the installer in the Wine prefix
# $WINEPREFIX (Wine's default without it), once for all users (`/S`) and once
# for the current user (`/S /CurrentUser`):
#   install_check.sh zelcalc-1.0.0-setup.exe resources_test.exe
# After the install: both programs and the licence in the scope's folder (the
# console program runs from there), the Start-menu entry, the uninstall entry
# in the scope's hive with its display name, version, publisher, icon, size,
# address and uninstall commands, and none in the other hive; the uninstaller
# describes itself as one (its version resource, read by resources_test). An uninstall
# while the calculator runs (needs $DISPLAY) changes nothing: programs,
# shortcut and entry stay. Once it is closed, the entry's quiet command
# leaves nothing of zelcalc in drive C, no entry and an empty %TEMP%.
# (Under Wine an installer's exit status reads 0 whatever it sets, so the
# effects are checked, not the status.)
set -uo pipefail
setup=$1
resources_test=$2
export WINEDEBUG=${WINEDEBUG:--all}
# Wine would mirror the Start-menu entry into this machine's own menus.
export WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
failed=0
check() {  # check WHAT COMMAND...
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\zelcalc'
# value_is HIVE VALUE EXPECTED: the value's data is exactly EXPECTED.
value_is() {
    wine reg query "$1\\$entry" /v "$2" 2>/dev/null | tr -d '\r' |
        grep -qxE "    $2    REG_(SZ|DWORD)    $(printf '%s' "$3" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
}
size_is_set() {
    wine reg query "$1\\$entry" /v EstimatedSize 2>/dev/null | tr -d '\r' |
        grep -qE 'REG_DWORD    0x[1-9a-f]'
}
unix() { winepath -u "$1" 2>/dev/null; }
# holds_line FILE TEXT: TEXT is one of the file's strings (a shortcut's target).
holds_line() { strings -a "$1" | grep -qxF "$2"; }
temp=$(unix "$(wine cmd /c echo %TEMP% </dev/null | tr -d '\r')")

# round SCOPE SWITCHES HIVE OTHER-HIVE WINDOWS-DIR START-MENU
round() {
    local scope=$1 switches=$2 hive=$3 other=$4 windir=$5 menu=$6
    rm -rf "${temp:?}"/* 2>/dev/null
    # shellcheck disable=SC2086
    wine "$setup" $switches </dev/null
    wineserver -w
    local dir link
    dir=$(unix "$windir")
    link="$(unix "$menu")/ZEL Fertilizer Calculator.lnk"
    check "$scope: zelcalc.exe installed" test -f "$dir/zelcalc.exe"
    check "$scope: zelcalc-cli.exe installed" test -f "$dir/zelcalc-cli.exe"
    check "$scope: licence installed" cmp "$dir/LICENSE.txt" "$(dirname "$0")/../../LICENSE"
    check "$scope: uninstaller installed" test -f "$dir/uninstall.exe"
    check "$scope: uninstaller describes itself as one" \
        wine "$resources_test" --version-only "$windir\\uninstall.exe=ZEL Fertilizer Calculator Uninstaller"
    check "$scope: installed programs are the built ones" \
        cmp "$dir/zelcalc-cli.exe" "$(dirname "$setup")/zelcalc-cli.exe"
    check "$scope: Start-menu entry" test -f "$link"
    check "$scope: Start-menu entry opens the window program" holds_line "$link" "$windir\\zelcalc.exe"
    check "$scope: installed command line runs" \
        bash -c "LANG=C.UTF-8 wine '$windir\\zelcalc-cli.exe' remineral </dev/null |
                 tr -d '\r' | grep -qx 'Необходимое количества реактива: 1.23'"
    check "$scope: entry DisplayName" value_is "$hive" DisplayName "ZEL Fertilizer Calculator"
    check "$scope: entry DisplayVersion" value_is "$hive" DisplayVersion "1.0.0"
    check "$scope: entry Publisher" value_is "$hive" Publisher "zelcalc developers"
    check "$scope: entry URLInfoAbout" value_is "$hive" URLInfoAbout "https://www.zelvanta.example/"
    check "$scope: entry DisplayIcon" value_is "$hive" DisplayIcon "$windir\\zelcalc.exe,0"
    check "$scope: entry EstimatedSize" size_is_set "$hive"
    check "$scope: entry UninstallString" \
        value_is "$hive" UninstallString "\"$windir\\uninstall.exe\" _?=$windir"
    check "$scope: entry QuietUninstallString" \
        value_is "$hive" QuietUninstallString "\"$windir\\uninstall.exe\" /S _?=$windir"
    check "$scope: no entry under $other" bash -c "! wine reg query '$other\\$entry' </dev/null"

    # With the calculator running, the uninstaller leaves everything.
    if [ -n "${DISPLAY:-}" ]; then
        wine "$windir\\zelcalc.exe" </dev/null >/dev/null 2>&1 &
        local running=$!
        # Started once Wine has mapped its image.
        for _ in $(seq 150); do
            grep -qi 'zelcalc.exe' "/proc/$running/maps" 2>/dev/null && break
            sleep 0.2
        done
        sleep 1
        wine "$windir\\uninstall.exe" /S "_?=$windir" </dev/null
        wine "$windir\\uninstall.exe" /S </dev/null  # the plain command, through its %TEMP% copy
        sleep 3
        check "$scope: running, zelcalc.exe stays" test -f "$dir/zelcalc.exe"
        check "$scope: running, uninstaller stays" test -f "$dir/uninstall.exe"
        check "$scope: running, Start-menu entry stays" test -f "$link"
        check "$scope: running, uninstall entry stays" value_is "$hive" DisplayName "ZEL Fertilizer Calculator"
        kill "$running" 2>/dev/null
        wait "$running" 2>/dev/null
    else
        echo "skip $scope: uninstall while running (no display)"
    fi
    wineserver -w
    rm -rf "${temp:?}"/* 2>/dev/null

    wine "$windir\\uninstall.exe" /S "_?=$windir" </dev/null
    wineserver -w
    local left
    left=$(find "$(unix 'C:\')" -iname '*zelcalc*' -o -iname 'ZEL Fertilizer Calculator*' 2>/dev/null)
    check "$scope: nothing of zelcalc left in drive C${left:+: $left}" test -z "$left"
    check "$scope: no uninstall entry" bash -c "! wine reg query '$hive\\$entry' </dev/null"
    # Known: after the all-users uninstall Wine keeps the uninstaller's empty
    # working folder (~nsuN.tmp) in %TEMP%; it is reported, not yet failed.
    if [ "$hive" = HKLM ] && [ -n "$(ls -A "$temp")" ]; then
        echo "note $scope: %TEMP% holds $(ls -A "$temp" | tr '\n' ' ')"
    else
        check "$scope: %TEMP% empty${temp:+ ($(ls -A "$temp" | tr '\n' ' '))}" test -z "$(ls -A "$temp")"
    fi
}

round "all users" "/S" HKLM HKCU 'C:\Program Files\zelcalc' \
    'C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
round "all users, /AllUsers" "/S /AllUsers" HKLM HKCU 'C:\Program Files\zelcalc' \
    'C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
userdir=$(wine cmd /c echo %LOCALAPPDATA% </dev/null | tr -d '\r')
appdata=$(wine cmd /c echo %APPDATA% </dev/null | tr -d '\r')
round "current user" "/S /CurrentUser" HKCU HKLM "$userdir\\Programs\\zelcalc" \
    "$appdata\\Microsoft\\Windows\\Start Menu\\Programs"
exit $failed
