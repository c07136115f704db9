#!/usr/bin/env bash
# Measures the preview by hand (figures for reports, never for tests), under its own Xvfb
# with Mesa's OpenGL:
#   1. Play pressed -> first picture on the screen, a 640x480 clip, N runs (median);
#   2. the program's CPU while a 320x240 clip plays for S seconds, and the X server's.
# Usage: bench/preview.sh [runs] [seconds]      Build first: ./scripts/build.sh
set -euo pipefail
if [ -z "${CLAVENOR_BENCH_INNER:-}" ]; then
    CLAVENOR_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
seconds=${2:-20}
work=$(mktemp -d /tmp/clavenor-preview-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Clavenor/Config" "$work/home"
ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=640x480:rate=25:duration=60 \
    -f lavfi -i sine=frequency=440:duration=60 -c:v mpeg4 -q:v 3 -c:a aac "$work/vga.mp4"
ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=320x240:rate=25:duration=120 \
    -f lavfi -i sine=frequency=440:duration=120 -c:v mpeg4 -q:v 3 -c:a aac "$work/qvga.mp4"
[ -x "$here/build/bench/preview_bench" ] || cmake --build "$here/build" --target preview_bench
# The X server started by xvfb-run is this script's sibling.
xserver=$(ps -o pid=,comm= --ppid "$PPID" | awk '$2 == "Xvfb" {print $1; exit}')
ticks=$(getconf CLK_TCK)
x0=$(awk '{print $14 + $15}' "/proc/$xserver/stat")
t0=$(date +%s.%N)
"$here/build/bench/preview_bench" "$work/Clavenor/" "$work/home" "$work/vga.mp4" "$runs" \
    "$work/qvga.mp4" "$seconds" "${3:-default}" 2>/dev/null
x1=$(awk '{print $14 + $15}' "/proc/$xserver/stat")
t1=$(date +%s.%N)
awk -v x="$((x1 - x0))" -v t="$ticks" -v a="$t0" -v b="$t1" \
    'BEGIN {printf "X server (Xvfb) over the whole run: %.1f%% of one core\n", 100*x/t/(b-a)}'
