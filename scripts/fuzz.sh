#!/usr/bin/env bash
# Fuzzes the targets of tests/fuzz/ with libFuzzer: builds them with clang (AddressSanitizer
# and UndefinedBehaviorSanitizer) in a build folder of their own, runs each for the given
# seconds (default 600) on a copy of its corpus, and merges the inputs that reach new
# coverage back into tests/fuzz/corpus/<name>/ (-merge=1 adds only the fewest that do).
# Not part of CI: the suite replays the corpora in every build.
#
#   scripts/fuzz.sh [SECONDS-PER-TARGET]
#
# FUZZ_TARGETS (default: all) names the targets to run, e.g. "ini_file text_helpers";
# FUZZ_JOBS (default 1) how many run at once; FUZZ_BUILD_DIR (default build-fuzz/) the build.
# Logs and any crashing input go to <build>/fuzz-runs/; a crash fails the script.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build_dir=${FUZZ_BUILD_DIR:-$here/build-fuzz}
targets=(${FUZZ_TARGETS:-ini_file text_helpers encoder_options source_script progress_refresh})
jobs=${FUZZ_JOBS:-1}

# clang and its libFuzzer runtime (libclang_rt.fuzzer-x86_64.a is in libclang-rt-14-dev).
missing=()
for p in clang-14 libclang-rt-14-dev; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"
fi
"$here/scripts/install-deps.sh"

cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCLAVENOR_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target fuzzers

runs="$build_dir/fuzz-runs"
mkdir -p "$runs"

# One target: fuzz a copy of the corpus, then merge what is new back into the corpus.
fuzz_one() {
    local name=$1 corpus="$here/tests/fuzz/corpus/$1" work
    work=$(mktemp -d "$runs/$name-corpus-XXXXXX")
    mkdir -p "$corpus"
    cp -r "$corpus/." "$work/"
    local status=0
    "$build_dir/tests/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$runs/$name-" "$work" \
        >"$runs/$name.log" 2>&1 || status=$?
    # Edges only (no hit counts), so that the kept corpus stays a few dozen files.
    "$build_dir/tests/fuzz/${name}_fuzz" -merge=1 -use_counters=0 "$corpus" "$work" \
        >"$runs/$name-merge.log" 2>&1 || status=$?
    rm -rf "$work"
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units|^stat::average_exec_per_sec' \
        "$runs/$name.log" | sed "s/^/$name: /" || true
    if [ $status -ne 0 ]; then
        echo "$name: FAILED (exit $status), see $runs/$name.log" >&2
        return 1
    fi
}

failed=0
pids=()
for name in "${targets[@]}"; do
    fuzz_one "$name" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
exit $failed
