#!/usr/bin/env bash
# Builds the fuzz targets with clang (the number rules, the command line run
# in-process, the plan writers, the tanks file's reader) and runs each for a
# bounded time (default 60 s) from its seed corpus, as many at once as there
# are cores. New inputs go to a scratch copy, so the committed corpus stays
# as it is.
#   tools/fuzz-check.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
targets=(convert display round cli planwriters import)
# One target on each core at a time, each in a folder of its own, where
# libFuzzer leaves a failing input.
fuzz() {
    local target=$1 work="$scratch/$1"
    mkdir -p "$work/corpus"
    cp tests/fuzz/corpus/$target/* "$work/corpus/"
    (cd "$work" && "$OLDPWD/build-fuzz/tests/fuzz/fuzz_$target" corpus \
        -max_total_time="$seconds" -print_final_stats=1 >log 2>&1) || true
    echo "fuzz_$target: ${seconds} s"
    grep -E 'number_of_executed_units|ERROR|SUMMARY|Done' "$work/log" || true
    if ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* >/dev/null 2>&1; then
        echo "fuzz_$target found a failing input:" "$work"/crash-* "$work"/leak-* \
            "$work"/timeout-* "$work"/oom-* 2>/dev/null >&2
        return 1
    fi
}
failed=0
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || failed=$((failed + 1))
        running=$((running - 1))
    fi
    fuzz "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
