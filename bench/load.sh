#!/usr/bin/env bash
# The program under load, by hand (figures for reports, never for tests), on Qt's offscreen
# platform (bench/load_bench.cpp): a job of FILES short clips converted by the real evc, then
# a list of ROWS rows added and removed, ROUNDS times. Prints the resident size at each step
# and the longest time the event loop was blocked.
# Usage: bench/load.sh [files] [rows] [rounds]   (defaults 500, 5000 and 3)
#   files 0 skips the job, rows 0 the list.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$here/build" -j2 --target load_bench >/dev/null
echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
export QT_QPA_PLATFORM=offscreen
[ "${1:-500}" -gt 0 ] && "$here/build/bench/load_bench" job "${1:-500}"
[ "${2:-5000}" -gt 0 ] && "$here/build/bench/load_bench" list "${2:-5000}" "${3:-3}"
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
