#!/usr/bin/env bash
# Runs bench/add_source_files_bench.cpp (built with the project into build/bench/): one
# AddSourceFiles call over small generated clips, in files per second,
# against the bare libavformat probe of the same files in alternating rounds.
# Usage: bench/run-sources-bench.sh [files] [rounds]   (defaults 200 and 5)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" >/dev/null
"$here/build/bench/add_source_files_bench" "${1:-200}" "${2:-5}"
