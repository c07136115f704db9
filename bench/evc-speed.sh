#!/usr/bin/env bash
# evc against the plain ffmpeg command that any front end would run for the same output.
# Not part of the tests. Builds evc into build/ first (./scripts/build.sh would build all).
#
# For each output type at "Normal Quality" (MP4, MOV, AAC, M4A, MP3) and each source (a 60 s
# and a 10 min 640x480 25 fps clip, made here with ffmpeg's lavfi sources), runs PAIRS pairs
# of evc and ffmpeg, alternating which of the two goes first, and prints the medians of the
# pair ratios evc / ffmpeg for wall time and for CPU time (user + system, children included),
# then the peak memory of each: the largest sum of the resident sizes of all processes of the
# run, sampled every 20 ms in a separate untimed run (so that the sampling cannot slow the
# timed ones). Goal: wall <= 0.75 for MP4 and MOV, no type above 1.
#
# Environment: PAIRS (default 5), TYPES (default "mp4 mov aac m4a mp3"), LONG_TYPES (for the
# 10 min source; default "mp4 mov"), EVC (default build/Clavenor/evc), KEEP=1 keeps the folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
evc=${EVC:-$here/build/Clavenor/evc}
pairs=${PAIRS:-5}
types=${TYPES-mp4 mov aac m4a mp3}
long_types=${LONG_TYPES-mp4 mov}
if [ -z "${EVC:-}" ]; then
    cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$here/build" -j2 --target evc >/dev/null
fi
[ -x "$evc" ] || { echo "no evc at $evc" >&2; exit 1; }
work=$(mktemp -d /tmp/clavenor-evc-bench-XXXXXX)
if [ "${KEEP:-0}" != 1 ]; then trap 'rm -rf "$work"' EXIT; fi

quiet=(-hide_banner -nostdin -loglevel error -y)

# The command line Clavenor writes for evc, and the plain ffmpeg command for the same output.
evc_options() {
    case $1 in
    mp4) echo "-vcodec mpeg4 -acodec aac -b 128 -s 320x240 -r 15 -aspect 4:3 -ab 128 -vol 200 -ac 2 -ar 44100" ;;
    mov) echo "-vcodec mpeg4 -acodec aac -b 128 -s 320x240 -r 15 -aspect 4:3 -ab 128 -vol 200 -ac 1 -ar 22050 -f mov" ;;
    aac) echo "-acodec aac -vn -ab 128 -vol 200 -ac 2 -ar 44100" ;;
    m4a) echo "-acodec aac -vn -ab 128 -vol 200 -ac 1 -ar 22050" ;;
    mp3) echo "-acodec mp3 -vn -ab 128 -vol 200 -ac 2 -ar 44100" ;;
    esac
}
ffmpeg_options() {
    case $1 in
    mp4) echo "-c:v mpeg4 -b:v 128k -s 320x240 -r 15 -aspect 4:3 -c:a aac -b:a 128k -af volume=2 -ac 2 -ar 44100" ;;
    mov) echo "-c:v mpeg4 -b:v 128k -s 320x240 -r 15 -aspect 4:3 -c:a aac -b:a 128k -af volume=2 -ac 1 -ar 22050 -f mov" ;;
    aac) echo "-vn -c:a aac -b:a 128k -af volume=2 -ac 2 -ar 44100" ;;
    m4a) echo "-vn -c:a aac -b:a 128k -af volume=2 -ac 1 -ar 22050" ;;
    mp3) echo "-vn -c:a mp3 -b:a 128k -af volume=2 -ac 2 -ar 44100" ;;
    esac
}
# Clavenor always ends evc's line with the time range, "-ss" and "-t" (here the whole clip);
# the plain command has none, as in the front ends it stands for.
run_evc() { # source type seconds
    # shellcheck disable=SC2046
    "$evc" -y -i "$1" $(evc_options "$2") -ss 00:00:00 -t "$3" "$work/evc.$2" >/dev/null
}
run_ffmpeg() {
    # shellcheck disable=SC2046
    ffmpeg -y -i "$1" $(ffmpeg_options "$2") "$work/ffmpeg.$2" 2>/dev/null
}

# "wall-ms cpu-ms" of a command, its children included.
measure() {
    local TIMEFORMAT='%R %U %S' times
    times=$({ time "$@" >/dev/null; } 2>&1 | tail -1)
    awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%d %d\n", f[1] * 1000, (f[2] + f[3]) * 1000 }'
}

# The peak of the summed resident size (KiB) of the command's processes: it runs in a
# session of its own, which ps lists whole.
peak_kib() {
    setsid "$@" >/dev/null 2>&1 &
    local pid=$! peak=0 now
    while kill -0 "$pid" 2>/dev/null; do
        now=$(ps -o rss= -s "$pid" 2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
        [ "$now" -gt "$peak" ] && peak=$now
        sleep 0.02
    done
    wait "$pid" || true
    echo "$peak"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

make_source() { # seconds path
    ffmpeg "${quiet[@]}" -f lavfi -i "testsrc=size=640x480:rate=25:duration=$1" \
        -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$1" \
        -c:v mpeg4 -q:v 3 -c:a libmp3lame -b:a 128k "$2"
}

bench_source() { # label path seconds types...
    local label=$1 source=$2 seconds=$3
    shift 3
    for type in "$@"; do
        local wall_ratios=() cpu_ratios=() evc_walls=() ffmpeg_walls=()
        for i in $(seq "$pairs"); do
            if ((i % 2)); then
                read -r ew ec < <(measure run_evc "$source" "$type" "$seconds")
                read -r fw fc < <(measure run_ffmpeg "$source" "$type")
            else
                read -r fw fc < <(measure run_ffmpeg "$source" "$type")
                read -r ew ec < <(measure run_evc "$source" "$type" "$seconds")
            fi
            wall_ratios+=("$(ratio "$ew" "$fw")") cpu_ratios+=("$(ratio "$ec" "$fc")")
            evc_walls+=("$ew") ffmpeg_walls+=("$fw")
            echo "    pair $i: evc ${ew} ms (cpu ${ec} ms), ffmpeg ${fw} ms (cpu ${fc} ms)"
        done
        local evc_peak ffmpeg_peak
        evc_peak=$(peak_kib "$evc" -y -i "$source" $(evc_options "$type") -ss 00:00:00 -t "$seconds" "$work/evc.$type")
        ffmpeg_peak=$(peak_kib ffmpeg -y -i "$source" $(ffmpeg_options "$type") "$work/ffmpeg.$type")
        printf '%-4s %-6s wall ratio %s (evc %s ms, ffmpeg %s ms)  cpu ratio %s  peak memory evc %d MiB, ffmpeg %d MiB\n' \
            "$type" "$label" "$(median "${wall_ratios[@]}")" "$(median "${evc_walls[@]}")" \
            "$(median "${ffmpeg_walls[@]}")" "$(median "${cpu_ratios[@]}")" \
            $((evc_peak / 1024)) $((ffmpeg_peak / 1024))
    done
}

echo "evc $evc against $(ffmpeg -version | head -1 | cut -d' ' -f1-3); $(nproc) cores;" \
    "load average $(cut -d' ' -f1-3 /proc/loadavg); medians of $pairs alternating pairs"
echo "Making the 60 s source ..."
make_source 60 "$work/60s.avi"
# shellcheck disable=SC2086
bench_source 60s "$work/60s.avi" 60 $types
if [ -n "$long_types" ]; then
    echo "Making the 10 min source ..."
    make_source 600 "$work/10min.avi"
    # shellcheck disable=SC2086
    bench_source 10min "$work/10min.avi" 600 $long_types
fi
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
