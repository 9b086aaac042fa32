#!/usr/bin/env bash
# The web page's first-load transfer and its time to the first plan against a
# bare page, with the processor slowed 4x (bench/web_bench.py).
#   bench/run-web-bench.sh [build-dir] [runs]      (default build-web 7)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
tools/web-build.sh "$dir" >/dev/null
/usr/bin/python3 bench/web_bench.py "$dir/site" "${2:-7}"
