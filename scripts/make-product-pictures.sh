#!/usr/bin/env bash
# Redraws the product pictures with the make_product_pictures tool
# (src/resources/make_product_pictures.cpp): the splash picture that Res.so carries
# (src/sidelibs/res/splash.jpg) and the desktop icons (data/icons/hicolor/). The pictures are
# committed; run this after changing the tool.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$here" -B "$here/build" >/dev/null
cmake --build "$here/build" --target make_product_pictures -j2
QT_QPA_PLATFORM=offscreen "$here/build/src/make_product_pictures" \
    "$here/src/sidelibs/res/splash.jpg" "$here/data/icons"
