#!/usr/bin/env bash
# The web page: builds it with Debian's emscripten in its own build folder,
# runs the Qt-free checks (worked examples, the extended-arithmetic digest)
# under node, then the page in chromium over WebDriver against the command
# line's plans (tests/web/web_test.py). Needs the packages of ./dev.sh web and
# a built command line (build/app/zelcalc, or ZEL_CLI).
#   tools/web-check.sh [build-dir]      (default build-web)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
cli=${ZEL_CLI:-build/app/zelcalc}

tools/web-build.sh "$dir"
ctest --test-dir "$dir" --output-on-failure

# axe-core, the accessibility rules run inside the page, from npm.
if [ ! -f "$dir/npm/node_modules/axe-core/axe.min.js" ]; then
    npm install --prefix "$dir/npm" --no-audit --no-fund --silent axe-core@4
fi
if [ ! -x "$cli" ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build --target zelcalc --parallel "$(nproc)"
fi
/usr/bin/python3 tests/web/web_test.py --site "$dir/site" --cli "$cli" \
    --axe "$dir/npm/node_modules/axe-core/axe.min.js" ${ZEL_WEB_SHOTS:+--shots "$ZEL_WEB_SHOTS"}
