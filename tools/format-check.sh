#!/usr/bin/env bash
# Every C++ file in the repository as the repository's .clang-format writes it.
# Lists each file that differs and fails; `tools/format-check.sh --fix`
# rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
# One run over every file; each difference is a warning naming its file.
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$out" | cut -d: -f1 | sort -u |
        sed 's/^/not formatted: /' >&2
    echo "run tools/format-check.sh --fix" >&2
    exit 1
fi
echo "formatting: ${#files[@]} files as .clang-format writes them"
