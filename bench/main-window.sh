#!/usr/bin/env bash
# Measures the main window by hand (figures for reports, never for tests), under its own Xvfb
# (the idle part with the openbox window manager when it is installed):
#   1. time from the process start to the main window shown (mapped), N runs, taken by
#      bench/startup_figures.cpp from the X server's map notifications;
#   2. the idle window, nothing moving, over S seconds: wake-ups per second (the context
#      switches of all the program's threads, voluntary and not, from /proc/<pid>/task/*/status:
#      every return from a wait is one), the CPU it used, and its resident size at the end
#      (VmRSS).
# Usage: bench/main-window.sh [runs] [idle-seconds] [rounds] [program-folder ...]
#   runs 0 skips the start-up figure. With several program folders (say an older build and
#   this one) the idle figures are taken in alternating rounds and their medians printed.
#   Default program folder: build/Clavenor. Build first: ./scripts/build.sh
# Each program runs from a copy of its folder, so the build's Config/ is not touched.
set -euo pipefail
if [ -z "${CLAVENOR_BENCH_INNER:-}" ]; then
    CLAVENOR_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
idle=${2:-20}
rounds=${3:-1}
shift $(($# < 3 ? $# : 3))
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=("$here/build/Clavenor")
work=$(mktemp -d /tmp/clavenor-mainwin-bench-XXXXXX)
pid=
wm=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# The main window: the window of class "clavenor" that is mapped and viewable.
viewable() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | awk '/\("clavenor" "Clavenor"\)/ {print $1; exit}')
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable'
}
wait_shown() {
    until viewable; do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before showing its window" >&2; exit 1; }
        sleep 0.002
    done
}
# Context switches of every thread of $pid.
switches() {
    cat /proc/"$pid"/task/*/status 2>/dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}'
}

for i in "${!folders[@]}"; do
    cp -r "${folders[$i]}" "$work/program$i"
done

if [ "$runs" -gt 0 ]; then
    # startup_figures is built by CMake with everything else (build/bench/).
    [ -x "$here/build/bench/startup_figures" ] || cmake --build "$here/build" --target startup_figures
    for i in "${!folders[@]}"; do
        echo "${folders[$i]}: start-up to window shown, $runs runs (ms):"
        # Its second figure: the main window shown (after the splash).
        mapfile -t times < <("$here/build/bench/startup_figures" "$work/program$i/clavenor" \
            "$runs" | awk '{print $2}')
        printf '  %s\n' "${times[*]}"
        printf '%s\n' "${times[@]}" | sort -n |
            awk '{a[NR]=$1} END {printf "  median %d ms, min %d ms, max %d ms\n", a[int((NR+1)/2)], a[1], a[NR]}'
    done
fi

# The idle figures under a window manager, as on a desktop. (Start-up is timed without one:
# startup_figures sees the map of top-level windows, which a window manager reparents.)
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
fi
ticks=$(getconf CLK_TCK)
echo "idle window over $idle s, $rounds alternating rounds (wake-ups/s, CPU % of one core, RSS):"
for ((round = 1; round <= rounds; ++round)); do
    for i in "${!folders[@]}"; do
        # From its own quiet folder: the hidden open dialog watches its current folder, and
        # files that other programs change there would wake it.
        (cd "$work/program$i" && exec ./clavenor >/dev/null 2>&1) &
        pid=$!
        wait_shown
        sleep 2
        read -r u0 s0 < <(awk '{print $14, $15}' "/proc/$pid/stat")
        c0=$(switches)
        sleep "$idle"
        read -r u1 s1 < <(awk '{print $14, $15}' "/proc/$pid/stat")
        c1=$(switches)
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        pid=
        awk -v c="$((c1 - c0))" -v u="$((u1 - u0))" -v s="$((s1 - s0))" -v t="$ticks" \
            -v d="$idle" -v f="${folders[$i]}" -v r="$round" -v m="$rss" \
            'BEGIN {printf "  round %d %s: %.1f wake-ups/s, %.2f%% CPU, RSS %.1f MiB\n", r, f, c/d, 100*(u+s)/t/d, m/1024}' |
            tee -a "$work/results"
    done
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
if [ "$rounds" -gt 1 ]; then
    echo "medians:"
    for f in "${folders[@]}"; do
        w=$(grep -F " $f: " "$work/results" | awk '{print $4}' | median)
        c=$(grep -F " $f: " "$work/results" | awk '{print $6}' | tr -d '%' | median)
        m=$(grep -F " $f: " "$work/results" | awk '{print $9}' | median)
        echo "  $f: $w wake-ups/s, $c% CPU, RSS $m MiB"
    done
fi
