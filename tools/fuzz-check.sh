#!/usr/bin/env bash
# Builds the fuzz targets with clang (the number rules, the command line run
# in-process, the plan writers, the tanks file's reader) and runs each for a
# bounded time (default 60 s) from its seed corpus. New inputs go to a
# scratch copy, so the committed corpus stays as it is.
#   tools/fuzz-check.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZEL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --parallel "$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
targets=(convert display round cli planwriters import)
for target in "${targets[@]}"; do
    mkdir -p "$scratch/$target"
    cp tests/fuzz/corpus/$target/* "$scratch/$target/"
    echo "fuzz_$target: ${seconds} s"
    (cd "$scratch" && "$OLDPWD/build-fuzz/tests/fuzz/fuzz_$target" "$scratch/$target" \
        -max_total_time="$seconds" -print_final_stats=1 2>&1 | grep -E 'number_of_executed_units|ERROR|SUMMARY|Done' || true)
    if ls "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* >/dev/null 2>&1; then
        echo "fuzz_$target found a failing input:" "$scratch"/crash-* >&2
        exit 1
    fi
done
echo "fuzz: ${#targets[@]} passed, 0 failed"
