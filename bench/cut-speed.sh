#!/usr/bin/env bash
# A cut from minute 50 of a long source: evc against the plain ffmpeg command for the same
# output, by hand (not part of the tests). Builds evc into build/ first.
#
# Makes a 60-minute 320x240 25 fps source (MPEG-4 part 2 with a key frame every 10 s, MP3
# sound, in AVI) with ffmpeg's lavfi test picture and tone, then runs PAIRS pairs of
#   evc    -y -i long.avi <MP4 preset> -ss 00:50:00 -t 10 evc.mp4     (Clavenor's line)
#   ffmpeg -y -ss 3000 -i long.avi -t 10 <the same preset> ffmpeg.mp4 (input seek)
# alternating which goes first, and prints the median of the pair ratios evc / ffmpeg for the
# wall time and the CPU time (user + system, children included), with each side's median, and
# the same cut from minute 0 by evc for scale.
#
# Environment: PAIRS (default 5), EVC (default build/Clavenor/evc), KEEP=1 keeps the folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
evc=${EVC:-$here/build/Clavenor/evc}
pairs=${PAIRS:-5}
if [ -z "${EVC:-}" ]; then
    cmake --build "$here/build" -j2 --target evc >/dev/null
fi
[ -x "$evc" ] || { echo "no evc at $evc" >&2; exit 1; }
work=$(mktemp -d /tmp/clavenor-cut-bench-XXXXXX)
if [ "${KEEP:-0}" != 1 ]; then trap 'rm -rf "$work"' EXIT; fi

quiet=(-hide_banner -nostdin -loglevel error -y)
preset_evc=(-vcodec mpeg4 -acodec aac -b 128 -s 320x240 -r 15 -aspect 4:3 -ab 128 -vol 200 -ac 2 -ar 44100)
preset_ffmpeg=(-c:v mpeg4 -b:v 128k -s 320x240 -r 15 -aspect 4:3 -c:a aac -b:a 128k -af volume=2 -ac 2 -ar 44100)

# "wall-ms cpu-ms" of a command, its children included.
measure() {
    local TIMEFORMAT='%R %U %S' times
    times=$({ time "$@" >/dev/null 2>&1; } 2>&1 | tail -1)
    awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%d %d\n", f[1] * 1000, (f[2] + f[3]) * 1000 }'
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
seconds_of() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }

run_evc() { "$evc" -y -i "$work/long.avi" "${preset_evc[@]}" -ss "$1" -t 10 "$work/evc.mp4"; }
run_ffmpeg() { ffmpeg "${quiet[@]}" -ss 3000 -i "$work/long.avi" -t 10 "${preset_ffmpeg[@]}" "$work/ffmpeg.mp4"; }

echo "evc $evc against $(ffmpeg -version | head -1 | cut -d' ' -f1-3); $(nproc) cores;" \
    "load average $(cut -d' ' -f1-3 /proc/loadavg); medians of $pairs alternating pairs"
echo "Making the 60-minute source ..."
ffmpeg "${quiet[@]}" -f lavfi -i testsrc=size=320x240:rate=25:duration=3600 \
    -f lavfi -i sine=frequency=440:sample_rate=44100:duration=3600 \
    -c:v mpeg4 -q:v 5 -g 250 -c:a libmp3lame -b:a 64k "$work/long.avi"

wall_ratios=() cpu_ratios=() evc_walls=() ffmpeg_walls=() zero_walls=()
for i in $(seq "$pairs"); do
    if ((i % 2)); then
        read -r ew ec < <(measure run_evc 00:50:00)
        read -r fw fc < <(measure run_ffmpeg)
    else
        read -r fw fc < <(measure run_ffmpeg)
        read -r ew ec < <(measure run_evc 00:50:00)
    fi
    read -r zw _ < <(measure run_evc 00:00:00)
    wall_ratios+=("$(ratio "$ew" "$fw")") cpu_ratios+=("$(ratio "$ec" "$fc")")
    evc_walls+=("$ew") ffmpeg_walls+=("$fw") zero_walls+=("$zw")
    echo "    pair $i: evc ${ew} ms (cpu ${ec} ms), ffmpeg ${fw} ms (cpu ${fc} ms);" \
        "evc from minute 0 ${zw} ms"
done
echo "outputs: evc $(seconds_of "$work/evc.mp4") s, ffmpeg $(seconds_of "$work/ffmpeg.mp4") s"
echo "10 s cut from minute 50: wall ratio evc / ffmpeg $(median "${wall_ratios[@]}")" \
    "(evc $(median "${evc_walls[@]}") ms, ffmpeg $(median "${ffmpeg_walls[@]}") ms)," \
    "cpu ratio $(median "${cpu_ratios[@]}"); evc from minute 0 $(median "${zero_walls[@]}") ms"
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
