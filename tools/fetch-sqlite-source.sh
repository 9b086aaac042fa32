#!/usr/bin/env bash
# SQLite for the Windows build, from Debian's own sqlite3 source package: the
# version this machine's libsqlite3-dev has (else its candidate), so that the
# Windows programs store data with the same SQLite, and Debian's patches, as
# the Linux program. Prints the folder holding the amalgamation (sqlite3.c and
# sqlite3.h) on its last line, for -DZEL_SQLITE_SOURCE:
#   tools/fetch-sqlite-source.sh
# Everything lives outside the source tree, in
# ${XDG_CACHE_HOME:-$HOME/.cache}/zelcalc/ (ZEL_CACHE_DIR overrides it):
#   apt/                  a private apt state: its own sources list, the
#                         machine's Debian entries as deb-src, its own lists
#                         and cache; the machine's apt configuration is left
#                         as it is (a fresh Debian 12 has no deb-src entries)
#   sqlite3/VERSION/      the .dsc and its tarballs, the tree dpkg-source
#                         unpacked with Debian's patches applied (tree/), and
#                         amalgamation/ made from that tree
# A second run finds amalgamation/ and fetches nothing.
#
# Trust is apt's own: the private lists are checked against the archive keys
# the machine's entries name, and apt-get source checks the .dsc and each
# tarball against the checksums of the signed Sources index; dpkg-source then
# checks the tarballs against the .dsc once more as it unpacks them.
#
# Debian's tarball is SQLite's full source tree, not the amalgamation. The
# amalgamation is made by the tree's own configure and `make sqlite3.c`
# (Tcl scripts, and small generators built with the machine's C compiler),
# which needs tclsh, gcc and make, and nothing of the Tcl extension: the
# simplest way that follows SQLite's own build, and the one file it makes is
# what the Windows build compiles with MinGW-w64.
set -euo pipefail

say() { echo "fetch-sqlite-source: $*" >&2; }
die() { say "$*"; exit 1; }

cache=${ZEL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zelcalc}
state=$cache/apt
mkdir -p "$cache"

# One run at a time on this cache (two builds may start together).
exec 9>"$cache/.lock"
flock 9

for tool in apt-get dpkg-source tclsh gcc make; do
    command -v "$tool" >/dev/null ||
        die "$tool is missing (the packages of WINDOWS_TOOLS in dev.sh: ./dev.sh windows installs them)"
done

apt_opts=(-o Dir::Etc::SourceList="$state/sources.list"
          -o Dir::Etc::SourceParts="$state/sources.list.d"
          -o Dir::State="$state/state" -o Dir::Cache="$state/cache"
          -o Acquire::Languages=none -o APT::Sandbox::User="$(id -un)")

# The version: the installed libsqlite3-dev's, else the machine's candidate,
# else (a machine whose lists were never updated) the newest the private
# lists know.
version=
if dpkg-query -W -f='${Status}' libsqlite3-dev 2>/dev/null | grep -q 'install ok installed'; then
    version=$(dpkg-query -W -f='${source:Version}' libsqlite3-dev)
else
    version=$(apt-cache policy libsqlite3-dev 2>/dev/null | awk '$1 == "Candidate:" { print $2 }')
    [ "$version" = "(none)" ] && version=
fi

# How the amalgamation is made from the tree: its configure, with the one
# option of Debian's build that changes the generated grammar (UPDATE and
# DELETE with ORDER BY and LIMIT); the other options of Debian's build are
# compile-time switches of sqlite3.c, given by cmake/WindowsSQLite.cmake.
# --disable-tcl: the Tcl extension is not built, tclsh only runs the scripts.
configure_options=(--disable-tcl --enable-update-limit)
made_with="configure ${configure_options[*]}"

amalgamation_of() { echo "$cache/sqlite3/$1/amalgamation"; }
up_to_date() {
    local a
    a=$(amalgamation_of "$1")
    [ -s "$a/sqlite3.c" ] && [ -s "$a/sqlite3.h" ] && [ "$(cat "$a/made-with" 2>/dev/null)" = "$made_with" ]
}

# make_amalgamation TREE OUT: sqlite3.c and sqlite3.h of the unpacked TREE in
# the new folder OUT, by way of a scratch build folder beside it.
make_amalgamation() {
    local tree=$1 out=$2 build
    build=$(mktemp -d "$(dirname "$out")/build.XXXXXX")
    say "making the amalgamation ($made_with; make sqlite3.c)"
    (cd "$build" && "$tree/configure" "${configure_options[@]}" >&2 &&
     make -j"$(nproc)" sqlite3.c >&2)
    mkdir "$out"
    cp "$build/sqlite3.c" "$build/sqlite3.h" "$out/"
    echo "$made_with" >"$out/made-with"
    rm -rf "$build"
}

# A scratch folder, renamed into place once finished, so that a run cut short
# leaves nothing that looks finished.
work=
trap '[ -z "$work" ] || rm -rf "$work"' EXIT

if [ -n "$version" ] && up_to_date "$version"; then
    say "sqlite3 $version already in $cache/sqlite3/$version"
    amalgamation_of "$version"
    exit 0
fi
# Fetched before, made otherwise: made again from the same tree.
if [ -n "$version" ] && [ -f "$cache/sqlite3/$version/tree/debian/changelog" ]; then
    dest=$cache/sqlite3/$version
    work=$(mktemp -d "$dest/amalgamation-work.XXXXXX")
    make_amalgamation "$dest/tree" "$work/amalgamation"
    rm -rf "$dest/amalgamation"
    mv "$work/amalgamation" "$dest/amalgamation"
    say "sqlite3 $version in $dest"
    amalgamation_of "$version"
    exit 0
fi

# --- The private sources list: every Debian entry of this machine for its
# own release (its codename and the codename's -updates, -security, ...), as
# deb-src. Entries of other suites (third-party repositories) are left out:
# they seldom carry sources, and one that cannot be reached would fail the
# update. ---
codename=$( . /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || die "no VERSION_CODENAME in /etc/os-release"
rm -rf "$state/sources.list.d"
mkdir -p "$state/sources.list.d" "$state/state/lists/partial" "$state/cache/archives/partial"

# The one-line form (sources.list, *.list): each "deb" line becomes "deb-src"
# (a line there twice, as deb and deb-src, is written once).
one_line_entries() {
    awk -v codename="$codename" '
        $1 != "deb" && $1 != "deb-src" { next }
        {
            i = 2
            if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
            suite = $(i + 1)
            if (suite != codename && index(suite, codename "-") != 1 && index(suite, codename "/") != 1)
                next
            sub(/^deb(-src)?/, "deb-src")
            if (!seen[$0]++) print
        }' "$@"
}
# The deb822 form (*.sources): each enabled stanza whose Types hold deb (or
# deb-src) keeps its other fields (URIs, Components, Signed-By, ...) as they
# are, with Types: deb-src and only this release's suites.
deb822_entries() {
    awk -v codename="$codename" '
        function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
        function flush(   m, j, words, suites) {
            m = split(trim(value["suites"]), words, /[ \t\n]+/)
            for (j = 1; j <= m; j++)
                if (words[j] == codename || index(words[j], codename "-") == 1)
                    suites = suites " " words[j]
            if (out != "" && (" " value["types"] " ") ~ /[ \t\n]deb(-src)?[ \t\n]/ &&
                tolower(trim(value["enabled"])) != "no" && suites != "")
                printf "Types: deb-src\nSuites:%s\n%s\n", suites, out
            out = ""; field = ""; delete value
        }
        /^[ \t]*#/ { next }
        /^[ \t]*$/ { flush(); next }
        /^[ \t]/ {
            if (field in value) value[field] = value[field] "\n" $0
            else out = out $0 "\n"
            next
        }
        {
            field = tolower(substr($0, 1, index($0, ":") - 1))
            if (field == "types" || field == "suites" || field == "enabled")
                value[field] = substr($0, index($0, ":") + 1)
            else { out = out $0 "\n"; field = "" }
        }
        END { flush() }' "$@"
}

one_line_files=()
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && one_line_files+=("$f")
done
: >"$state/sources.list"
[ ${#one_line_files[@]} -gt 0 ] && one_line_entries "${one_line_files[@]}" >"$state/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    entries=$(deb822_entries "$f")
    [ -n "$entries" ] && printf '%s\n' "$entries" >"$state/sources.list.d/$(basename "$f")"
done
if [ ! -s "$state/sources.list" ] && [ -z "$(ls -A "$state/sources.list.d")" ]; then
    die "no Debian $codename entry in /etc/apt/sources.list or /etc/apt/sources.list.d/"
fi

say "updating the private source lists in $state"
apt-get "${apt_opts[@]}" -q update >&2

# The version wanted, if the archive still has its source; else the newest
# it has (a machine not upgraded since the last security update).
available=$(apt-cache "${apt_opts[@]}" showsrc sqlite3 | awk '$1 == "Version:" { print $2 }')
[ -n "$available" ] || die "no sqlite3 source package in the private lists"
if [ -z "$version" ] || ! grep -qxF -- "$version" <<<"$available"; then
    [ -z "$version" ] || say "sqlite3 $version is no longer in the archive; taking its newest"
    version=$(sort -V <<<"$available" | tail -n1)
    if up_to_date "$version"; then
        amalgamation_of "$version"
        exit 0
    fi
fi

# --- The source package, unpacked with Debian's patches applied, then the
# amalgamation ---
dest=$cache/sqlite3/$version
mkdir -p "$cache/sqlite3"
work=$(mktemp -d "$cache/sqlite3/work.XXXXXX")
say "fetching sqlite3 $version (source)"
(cd "$work" && apt-get "${apt_opts[@]}" -q source --download-only "sqlite3=$version" >&2)
# dpkg-source checks the tarballs against the .dsc, and says it cannot check
# the .dsc's own signature: that is the uploader's, whose keys this machine
# need not have (debian-keyring); apt has checked the .dsc against the signed
# Sources index already.
(cd "$work" && dpkg-source -x "sqlite3_${version#*:}.dsc" tree >&2)
make_amalgamation "$work/tree" "$work/amalgamation"

rm -rf "$dest"
mv "$work" "$dest"
work=
say "sqlite3 $version in $dest"
amalgamation_of "$version"
