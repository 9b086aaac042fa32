#!/usr/bin/env bash
# Times one evaluation of every plan quantity with the x87 long double and
# with the software extended type (two builds), and the ratios of their
# medians and of their fastest batches; then, where the Windows build is
# there (build-win, ./dev.sh windows), the Windows programs' pass (the
# software type) under Wine. Needs the packages that ./dev.sh installs.
#   tools/pass-bench.sh [batches]
set -euo pipefail
cd "$(dirname "$0")/.."
field() { sed -n "s/.*$1 \([0-9.]*\) ns.*/\1/p"; }
for variant in hard soft; do
    dir=build-bench-$variant
    soft=$([ "$variant" = soft ] && echo ON || echo OFF)
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DZEL_SOFT_EXTENDED="$soft" > /dev/null
    cmake --build "$dir" --parallel "$(nproc)" --target pass_bench > /dev/null
    "$dir/bench/pass_bench" "$@" | tee "$dir/pass_bench.txt"
done
# The median follows the load of the machine; the fastest batch shows the
# cost of the code itself.
for what in median "fastest batch"; do
    hard=$(field "$what" < build-bench-hard/pass_bench.txt)
    soft=$(field "$what" < build-bench-soft/pass_bench.txt)
    awk -v h="$hard" -v s="$soft" -v w="$what" 'BEGIN { printf "software / x87, %s: %.2f\n", w, s / h }'
done
# The Windows programs compute with the software type: their pass, under Wine.
if [ -f build-win/build.ninja ] && command -v wine > /dev/null; then
    cmake --build build-win --target pass_bench > /dev/null
    echo "Windows (zelcalc.exe's arithmetic, under Wine):"
    WINEPREFIX=${WINEPREFIX:-$PWD/build-win/wineprefix} WINEDEBUG=-all \
        wine build-win/pass_bench.exe "$@" </dev/null | tee build-win/pass_bench.txt
fi
