#!/usr/bin/env bash
# Configures and builds Clavenor (the program folder is <build dir>/Clavenor/).
# BUILD_TYPE (default RelWithDebInfo) and BUILD_DIR (default build/) choose the build;
# warnings fail this development build unless CLAVENOR_WERROR=OFF is given; CLAVENOR_SANITIZE
# (e.g. address,undefined) builds everything with those sanitizers; BUILD_TARGETS (e.g.
# "logic_tests ui_tests") builds only those targets and what they need.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_type=${BUILD_TYPE:-RelWithDebInfo}
build_dir=${BUILD_DIR:-$here/build}
cmake -S "$here" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" \
    -DCLAVENOR_WERROR="${CLAVENOR_WERROR:-ON}" -DCLAVENOR_SANITIZE="${CLAVENOR_SANITIZE:-}" \
    >/dev/null
targets=()
for target in ${BUILD_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake --build "$build_dir" -j"$(nproc)" "${targets[@]}"
