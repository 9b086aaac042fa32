#!/usr/bin/env bash
# pack_ico refuses what Windows could not show as the icon, naming the file
# and the reason, and writes no icon then:
#   pack_ico_check.sh PACK_ICO ASSETS_DIR
# (The icon it does write is read back through Windows by resources_test.)
set -uo pipefail
pack=$1 assets=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
row() {  # row NAME EXPECTED-STDERR PICTURE...
    local name=$1 expected=$2
    shift 2
    local err
    err=$("$pack" "$out/icon.ico" "$@" 2>&1)
    if [ $? = 1 ] && [ "$err" = "$expected" ] && [ ! -e "$out/icon.ico" ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: $err"
        failed=1
    fi
}
row "a JPEG picture" "pack_ico: $assets/logo.jpg: not a PNG file" \
    "$assets/zelcalc.png" "$assets/logo.jpg"
row "a picture that is not square (49 x 79)" \
    "pack_ico: $assets/arrow.png: not square between 1 and 256 pixels" "$assets/arrow.png"
row "the same size twice" "pack_ico: $assets/zelcalc.png: a second picture of 128 pixels" \
    "$assets/zelcalc.png" "$assets/zelcalc.png"
row "a file that is not there" "pack_ico: $out/none.png: cannot read" "$out/none.png"
row "no picture" "usage: pack_ico OUT.ico PICTURE.png..."
exit $failed
