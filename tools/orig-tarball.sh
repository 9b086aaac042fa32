#!/usr/bin/env bash
# The upstream tarball of a release, made from its tag: what the Debian
# source package (3.0 (quilt)) takes as zelcalc_<version>.orig.tar.xz and
# what a release publishes beside the Windows installer. The same tag gives
# the same bytes: git archive stamps every file with the tag's commit time
# and xz runs single-threaded. debian/ is left out; the Debian revision
# brings its own.
#   tools/orig-tarball.sh [TAG] [OUTDIR]    # TAG default v<version of the tree>,
#                                           # OUTDIR default build-orig
# Prints the tarball's path.
set -euo pipefail
cd "$(dirname "$0")/.."

project_version() {  # the VERSION of CMakeLists.txt's project() at a commit
    git show "$1:CMakeLists.txt" | sed -n 's/^project(zelcalc VERSION \([0-9.]*\).*/\1/p'
}
tag=${1:-v$(project_version HEAD)}
out=${2:-build-orig}
if ! git rev-parse -q --verify "$tag^{commit}" >/dev/null; then
    echo "orig-tarball.sh: no tag $tag; tag the release first (git tag -a $tag)" >&2
    exit 1
fi
version=$(project_version "$tag")
[ -n "$version" ] || { echo "orig-tarball.sh: no project version at $tag" >&2; exit 1; }
mkdir -p "$out"
tarball="$out/zelcalc_$version.orig.tar.xz"
git archive --format=tar --prefix="zelcalc-$version/" "$tag" -- . ':(exclude)debian' |
    xz -9 -T1 >"$tarball"
echo "$tarball"
