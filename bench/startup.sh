#!/usr/bin/env bash
# Measures the start of the program by hand (figures for reports, never for tests), under its
# own Xvfb without a window manager: from the process start to the splash shown (mapped),
# and to the main window shown after the splash, N runs per program folder, the folders in
# alternating runs, with the medians. The times come from the X server's map notifications
# (bench/startup_figures.cpp). A bare Qt window (bench/bare_window.cpp: an empty frameless
# QWidget of the main window's size) runs in every round as the reference; the ratios printed
# are the medians of the rounds' ratios splash / bare window and main window / bare window.
# Usage: bench/startup.sh [runs] [program-folder ...]
#   Default program folder: build/Clavenor. Build first: ./scripts/build.sh
#   An older build without a splash shows "-" for the splash.
# Each program runs from a copy of its folder, so the build's Config/ is not touched.
set -euo pipefail
if [ -z "${CLAVENOR_BENCH_INNER:-}" ]; then
    CLAVENOR_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
shift $(($# < 1 ? $# : 1))
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=("$here/build/Clavenor")
work=$(mktemp -d /tmp/clavenor-startup-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
cmake --build "$here/build" --target startup_figures bare_window >/dev/null
for i in "${!folders[@]}"; do
    cp -r "${folders[$i]}" "$work/program$i"
done
for ((run = 1; run <= runs; ++run)); do
    for i in "${!folders[@]}"; do
        # From another folder than the program's, as a start from a desktop menu is.
        (cd / && "$here/build/bench/startup_figures" "$work/program$i/clavenor" 1) |
            sed "s/^/$i /" >>"$work/results"
    done
    (cd / && "$here/build/bench/startup_figures" "$here/build/bench/bare_window" 1 bare_window) |
        sed "s/^/bare /" >>"$work/results"
done
median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : "-")}'; }
for i in "${!folders[@]}"; do
    echo "${folders[$i]}: $runs runs, ms from the process start"
    awk -v i="$i" '$1 == i {printf "  splash %s, main window %s\n", ($2 < 0 ? "-" : $2), $3}' \
        "$work/results"
    splash=$(awk -v i="$i" '$1 == i && $2 >= 0 {print $2}' "$work/results" | median)
    main=$(awk -v i="$i" '$1 == i {print $3}' "$work/results" | median)
    echo "  median: splash shown $splash ms, main window shown $main ms"
    # Round by round against the bare window of the same round: the first window shown (the
    # splash, which then stays two seconds by design) and the main window.
    ratios() { # column
        paste <(awk -v i="$i" -v c="$1" '$1 == i && $c >= 0 {print $c}' "$work/results") \
            <(awk '$1 == "bare" {print $3}' "$work/results") |
            awk '$2 > 0 {printf "%.3f\n", $1 / $2}' | median
    }
    echo "  medians of the rounds' ratios to the bare window: splash $(ratios 2)," \
        "main window $(ratios 3)"
done
echo "bare Qt window (build/bench/bare_window): $runs runs, ms from the process start"
echo "  $(awk '$1 == "bare" {printf "%s ", $3}' "$work/results")"
echo "  median: window shown $(awk '$1 == "bare" {print $3}' "$work/results" | median) ms"
