#!/usr/bin/env bash
# Builds the Debian package (tools/build-package.sh) and checks it as Debian
# and a desktop would: lintian finds no error and no warning, the AppStream
# metadata and the desktop entry validate without a warning, the catalogue
# that a distribution composes of the installed tree holds the English and
# the Russian description and the screenshots, the program has no RUNPATH,
# the manual page renders without a warning in any locale, the versions
# agree, apt-get installs it, the program runs from /usr/bin and prints the
# README's plan (the autopkgtest, debian/tests), and a purge leaves none of
# its files behind. Last, the package's build-time checks (dh_auto_test) run
# as Debian's i386 and s390x build machines would run them, under qemu
# (tools/debian-arch-check.sh). Installs and purges as root (or through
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
upstream=${version%-*}
echo "== $deb"

echo "== lintian"
lintian --fail-on error,warning "$deb"

echo "== source package"
# As Debian gets it: the upstream tarball of the committed tree (as of a tag,
# ./dev.sh orig) and the debian/ folder beside it.
srcdir="$dir-source"
rm -rf "$srcdir"
orig=$(tools/orig-tarball.sh HEAD "$srcdir")
tar -xJf "$orig" -C "$srcdir"
cp -a debian "$srcdir/zelcalc-$upstream/"
(cd "$srcdir/zelcalc-$upstream" && dpkg-source -b .) >/dev/null
lintian --fail-on error,warning "$srcdir/zelcalc_$version.dsc"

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
[ "$release" = "$upstream" ] || fail "newest AppStream release $release, package $version"
for f in "$root"/usr/share/applications/*.desktop; do
    grep -qx 'StartupNotify=true' "$f" || fail "$f: no StartupNotify=true"
done

echo "== the catalogue a distribution composes"
catalogue="$dir/catalogue"
appstreamcli compose --no-net --no-color --origin=zelcalc --result-root="$catalogue" "$root" >/dev/null ||
    fail "appstreamcli compose $root"
tools/catalogue-check.py "$catalogue/usr/share/swcatalog/xml/zelcalc.xml.gz" app/screenshots

echo "== installed files"
# qt_standard_project_setup() adds an $ORIGIN RUNPATH that a Debian program must not carry.
if readelf -d "$root/usr/bin/zelcalc" | grep -E '\((RUNPATH|RPATH)\)'; then
    fail "/usr/bin/zelcalc has a RUNPATH"
fi
ls "$root"/usr/share/doc/zelcalc/README.md* >/dev/null 2>&1 || fail "no README under /usr/share/doc/zelcalc"
# The manual page without a warning, under a UTF-8 locale and under none
# (LC_ALL=C renders for ASCII).
for loc in C C.UTF-8; do
    warnings=$(LC_ALL=$loc MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/zelcalc.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man zelcalc under LC_ALL=$loc:"$'\n'"$warnings"
done

echo "== apt-get install"
# A check that stops half-way still leaves the system without the package.
trap 'if installed; then apt purge zelcalc >/dev/null; fi' EXIT
apt install --no-install-recommends "$(realpath "$deb")"
files=$(dpkg -L zelcalc)

echo "== /usr/bin/zelcalc"
[ "$(/usr/bin/zelcalc --version)" = "zelcalc $upstream" ] ||
    fail "zelcalc --version: $(/usr/bin/zelcalc --version), package $version"
# The plan of the README's example, with the separator fixed to the comma.
plan=$(/usr/bin/zelcalc plan --volume 60 --no3 10 --separator ,)
for line in "ZEL Macro, по NO3, ml        0,75        0,75        Контроль  0,75  3,333" \
            "Micro по Mo                                                          0,0005"; do
    grep -qxF -- "$line" <<<"$plan" || fail "zelcalc plan printed:"$'\n'"$plan"
done
# The package's autopkgtest, as autopkgtest runs it: from the source tree,
# against the installed program.
for test in $(sed -n 's/^Tests: *//p' debian/tests/control); do
    (cd "$dir/zelcalc-$upstream" && "debian/tests/$test") || fail "autopkgtest $test"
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
trap - EXIT

# Debian builds the package on every architecture with that architecture's
# compiler and flags: the x87 unit on i386, the software extended type on a
# big-endian s390x.
for arch in i386 s390x; do
    tools/debian-arch-check.sh "$arch" "$dir-$arch" | grep -E '^== |Test +#|tests passed'
done
echo "package check passed: $deb"
