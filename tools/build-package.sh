#!/usr/bin/env bash
# Builds the Debian package the way Debian builds it (debian/, debhelper,
# dpkg-buildpackage -b -us -uc) from a clean copy of the source tree: the
# files of a fresh clone plus uncommitted changes, without build folders.
# Prints the path of the .deb as its last line; the build's own output goes
# to standard error.
#
#   tools/build-package.sh [DIR]    # DIR (default build-deb) is made anew:
#                                   # DIR/zelcalc-<upstream version>/ the copy,
#                                   # DIR/zelcalc_<version>_<arch>.deb the package
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$(realpath -m "${1:-build-deb}")
version=$(dpkg-parsechangelog -S Version)
src="$dir/zelcalc-${version%-*}"
case "$PWD/" in "$dir/"*)  # DIR is removed first: never the tree itself or a folder above it
    echo "build-package.sh: $dir holds the source tree" >&2
    exit 2 ;;
esac
rm -rf "$dir"
mkdir -p "$src"
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
    # Deleted but not yet committed files are listed too: skip them.
    git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -c 2>/dev/null | tar -x -C "$src"
else
    tar --exclude-vcs --exclude='./build*' --exclude=./.cache -c . | tar -x -C "$src"
fi

(cd "$src" && dpkg-buildpackage -b -us -uc --jobs-try=auto) >&2
echo "$dir/zelcalc_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
