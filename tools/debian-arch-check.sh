#!/usr/bin/env bash
# Runs the package's test step (debian/rules' dh_auto_test: the Qt-free checks
# of tests/portable, in the core build) as Debian's build machine for another
# architecture would: dpkg-architecture sets the host, so debhelper picks
# Debian's cross compiler and that architecture's dpkg-buildflags, and ctest
# runs the programs under qemu-user-static. From a scratch copy of the tree in DIR.
#   tools/debian-arch-check.sh i386 [DIR]     # x87 long double, -mfpmath=387
#   tools/debian-arch-check.sh s390x [DIR]    # big-endian, 128-bit long double
# DIR defaults to build-deb-ARCH. Needs g++-<gnu-type>, qemu-user-static and
# debhelper (PACKAGE_TOOLS in dev.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

arch=${1:?usage: $0 ARCH [DIR]}
dir=$(realpath -m "${2:-build-deb-$arch}")
gnu=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
cpu=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
case "$cpu" in i686) cpu=i386 ;; powerpc64le) cpu=ppc64le ;; esac
case "$PWD/" in "$dir/"*)
    echo "debian-arch-check.sh: $dir holds the source tree" >&2
    exit 2 ;;
esac
rm -rf "$dir"
mkdir -p "$dir/src"
git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -c 2>/dev/null | tar -x -C "$dir/src"

# debhelper names the compiler and the system; the emulator comes from a
# toolchain file that CMake reads from the environment.
cat >"$dir/emulator.cmake" <<EOT
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-$cpu-static -L /usr/$gnu)
EOT
fpmath=$("$gnu-g++" -Q --help=target 2>/dev/null | awk '$1 == "-mfpmath=" { print " -mfpmath=" $2 }')
echo "== dh_auto_test for $arch: $gnu-g++$fpmath," \
    "$(dpkg-architecture -a"$arch" -qDEB_HOST_ARCH_ENDIAN 2>/dev/null)-endian," \
    "CXXFLAGS $(dpkg-architecture -a"$arch" -c dpkg-buildflags --get CXXFLAGS 2>/dev/null)"
(cd "$dir/src" && CMAKE_TOOLCHAIN_FILE="$dir/emulator.cmake" \
    dpkg-architecture -a"$arch" -c debian/rules override_dh_auto_test 2>/dev/null)
