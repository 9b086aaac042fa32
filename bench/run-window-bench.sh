#!/usr/bin/env bash
# The window's start-up and memory against a bare Qt window with as many
# fields, as a user sees them (bench/startup_bench.py: interleaved starts to
# the first frame, fastest and median, five repetitions, each with the
# machine's load), then the medians of the pass and the handlers.
#   bench/run-window-bench.sh [build-dir] [starts per repetition] [repetitions]
set -euo pipefail
build=${1:-build}
# A desktop session has a session bus, and Qt looks for its services there.
bus=()
command -v dbus-run-session >/dev/null && bus=(dbus-run-session --)
"${bus[@]}" python3 "$(dirname "$0")/startup_bench.py" "$build" "${2:-11}" "${3:-5}"
QT_QPA_PLATFORM=offscreen "$build/bench/window_bench" 2>/dev/null
