#!/usr/bin/env bash
# Builds the Debian package (tools/build-package.sh) and checks it as Debian
# and a desktop would: lintian finds no error and no warning, the AppStream
# metadata and the desktop entry validate without a warning, the versions
# agree, apt-get installs it, the program runs from /usr/bin, and a purge
# leaves none of its files behind. Installs and purges as root (or through
# sudo); ./dev.sh test runs it last.
#
#   tools/package-check.sh [DIR]    # DIR (default build-deb) as for build-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
fail() {
    echo "package check: $*" >&2
    exit 1
}
apt() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 "$@"
}
installed() {
    [ "$(dpkg-query -W -f='${db:Status-Status}' zelcalc 2>/dev/null)" = installed ]
}

if installed; then
    fail "zelcalc is installed already; remove it first (apt-get purge zelcalc)"
fi
dir=${1:-build-deb}
deb=$(tools/build-package.sh "$dir" | tail -n 1)
version=$(dpkg-deb -f "$deb" Version)
echo "== $deb"

echo "== lintian"
lintian --fail-on error,warning "$deb"

echo "== AppStream metadata and desktop entry"
root="$dir/contents"
dpkg-deb -x "$deb" "$root"
# validate-tree also finds the desktop entry that the metadata launches.
appstreamcli validate-tree --no-net "$root"
for f in "$root"/usr/share/metainfo/*.xml; do appstreamcli validate --no-net "$f"; done
for f in "$root"/usr/share/applications/*.desktop; do
    out=$(desktop-file-validate "$f" 2>&1) || fail "desktop-file-validate $f: $out"
    [ -z "$out" ] || fail "desktop-file-validate $f: $out"
done
release=$(grep -o -m1 '<release version="[^"]*"' "$root"/usr/share/metainfo/*.xml | cut -d'"' -f2)
[ "$release" = "$version" ] || fail "newest AppStream release $release, package $version"

echo "== apt-get install"
# A check that stops half-way still leaves the system without the package.
trap 'if installed; then apt purge zelcalc >/dev/null; fi' EXIT
apt install --no-install-recommends "$(realpath "$deb")"
files=$(dpkg -L zelcalc)

echo "== /usr/bin/zelcalc"
[ "$(/usr/bin/zelcalc --version)" = "zelcalc $version" ] ||
    fail "zelcalc --version: $(/usr/bin/zelcalc --version), package $version"
# The plan of the README's example, with the separator fixed to the comma.
plan=$(/usr/bin/zelcalc plan --volume 60 --no3 10 --separator ,)
for line in "ZEL Macro, по NO3, ml        0,75        0,75        Контроль  0,75  3,333" \
            "Micro по Mo                                                          0,0005"; do
    grep -qxF -- "$line" <<<"$plan" || fail "zelcalc plan printed:"$'\n'"$plan"
done
# The manual page, where this system installs manual pages at all.
if [ -e /usr/share/man/man1/zelcalc.1.gz ]; then
    man -P cat zelcalc 2>/dev/null | grep -q "dosing calculator for ZEL" || fail "man zelcalc"
fi

echo "== apt-get purge"
apt purge zelcalc
! installed || fail "zelcalc is still installed"
left=()
while IFS= read -r f; do
    if [ -d "$f" ]; then
        # A folder may stay while another package owns it or it holds other files.
        if [ -z "$(ls -A "$f")" ] && ! dpkg -S "$f" >/dev/null 2>&1; then left+=("$f"); fi
    elif [ -e "$f" ] || [ -L "$f" ]; then
        left+=("$f")
    fi
done <<<"$files"
[ ${#left[@]} -eq 0 ] || fail "left behind after the purge: ${left[*]}"
echo "package check passed: $deb"
