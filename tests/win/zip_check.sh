#!/usr/bin/env bash
# The portable zip: exactly the two programs and the licence, the programs
# the same files as the build's; unpacked into a temporary folder, the
# command line runs from there.
#   zip_check.sh ZIP ZELCALC.EXE ZELCALC-CLI.EXE
set -uo pipefail
zip=$1 window=$2 cli=$3
export WINEDEBUG=${WINEDEBUG:--all}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
fail() {
    echo "FAIL $*"
    failed=1
}
ok() { echo "ok   $*"; }

(cd "$dir" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
got=$(cd "$dir" && find . -type f | sort | tr '\n' ' ')
[ "$got" = "./LICENSE.txt ./zelcalc-cli.exe ./zelcalc.exe " ] && ok "the three files" ||
    fail "files: $got"
cmp -s "$dir/zelcalc.exe" "$window" && ok "zelcalc.exe as built" || fail "zelcalc.exe differs"
cmp -s "$dir/zelcalc-cli.exe" "$cli" && ok "zelcalc-cli.exe as built" || fail "zelcalc-cli.exe differs"
grep -q "GNU GENERAL PUBLIC LICENSE" "$dir/LICENSE.txt" && ok "the licence" || fail "no GPL text"
out=$(cd "$dir" && wine ./zelcalc-cli.exe remineral --water 10 --hardness 4 --separator , </dev/null 2>&1)
[ "$out" = "Необходимое количества реактива: 1,83" ] && ok "runs from the folder" ||
    fail "from the folder: $out"
exit $failed
