#!/usr/bin/env bash
# Runs both benchmarks of bench/job_bench.cpp (built with the project into build/bench/): the
# conversion job's own time per file with an encoder that exits at once, and the CPU time the
# encoder runner uses while an encoder runs silently.
# Usage: bench/run-job-bench.sh [files] [seconds]   (defaults 200 and 10)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" >/dev/null
"$here/build/bench/job_bench" per-file "${1:-200}"
"$here/build/bench/job_bench" idle-cpu "${2:-10}"
