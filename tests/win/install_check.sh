#!/usr/bin/env bash
# A silent install and uninstall of the installer in the Wine prefix
# $WINEPREFIX (Wine's default without it):
#   install_check.sh zelcalc-1.0.0-setup.exe
# After `setup /S`: both programs under Program Files (the console program
# runs from there), the Start-menu entry for all users, the uninstall key
# with its display name, version and uninstall commands. After
# `uninstall /S`: nothing of zelcalc anywhere in the prefix's drive C, and no
# uninstall key.
set -uo pipefail
setup=$1
export WINEDEBUG=${WINEDEBUG:--all}
# Wine would mirror the Start-menu entry into this machine's own menus.
export WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
failed=0
check() {  # check WHAT COMMAND...
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\zelcalc'
# reg query VALUE EXPECTED: the value's data is exactly EXPECTED.
value_is() {
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
        grep -qxE "    $1    REG_(SZ|DWORD)    $(printf '%s' "$2" | sed 's/[][\.*^$()+?{}|]/\\&/g')"
}
unix() { winepath -u "$1" 2>/dev/null; }
# holds_line FILE TEXT: TEXT is one of the file's strings (a shortcut's target).
holds_line() { strings -a "$1" | grep -qxF "$2"; }

wine "$setup" /S </dev/null
wineserver -w
dir=$(unix 'C:\Program Files\zelcalc')
link="$(unix 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')/ZEL Fertilizer Calculator.lnk"
check "zelcalc.exe installed" test -f "$dir/zelcalc.exe"
check "zelcalc-cli.exe installed" test -f "$dir/zelcalc-cli.exe"
check "uninstaller installed" test -f "$dir/uninstall.exe"
check "installed programs are the built ones" cmp "$dir/zelcalc-cli.exe" "$(dirname "$setup")/zelcalc-cli.exe"
check "Start-menu entry" test -f "$link"
check "Start-menu entry opens the window program" \
    holds_line "$link" 'C:\Program Files\zelcalc\zelcalc.exe'
check "installed command line runs" \
    bash -c "LANG=C.UTF-8 wine 'C:\\Program Files\\zelcalc\\zelcalc-cli.exe' remineral </dev/null |
             tr -d '\r' | grep -qx 'Необходимое количества реактива: 1.23'"
check "uninstall key: DisplayName" value_is DisplayName "ZEL Fertilizer Calculator"
check "uninstall key: DisplayVersion" value_is DisplayVersion "1.0.0"
check "uninstall key: UninstallString" value_is UninstallString '"C:\Program Files\zelcalc\uninstall.exe"'
check "uninstall key: QuietUninstallString" \
    value_is QuietUninstallString '"C:\Program Files\zelcalc\uninstall.exe" /S'

# The uninstaller runs from a copy in the temporary folder and returns at
# once; wineserver -w waits until every program of the prefix has ended.
wine 'C:\Program Files\zelcalc\uninstall.exe' /S </dev/null
wineserver -w
left=$(find "$(unix 'C:\')" -iname '*zelcalc*' -o -iname 'ZEL Fertilizer Calculator*' 2>/dev/null)
check "nothing of zelcalc left in drive C${left:+: $left}" test -z "$left"
check "no uninstall key" bash -c "! wine reg query '$key' </dev/null"
exit $failed
