#!/usr/bin/env bash
# Installs what is missing, builds Clavenor and runs every test.
# BUILD_TYPE and BUILD_DIR are passed on to scripts/build.sh; extra arguments go to ctest
# (for example -L logic to run only the logic tests).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
cd "${BUILD_DIR:-$here/build}"
ctest --output-on-failure --timeout 600 -j"$(nproc)" "$@"
