#!/usr/bin/env bash
# Builds the game for a browser page with Debian's emscripten, from the data
# files and icons of the desktop build (scripts/setup.sh makes them). The site
# to publish is build-web/site/ alone (the rest of build-web/ is the build);
# serve it with any static server, or compressed with
#   scripts/serve-web.py
set -euo pipefail
cd "$(dirname "$0")/.."
command -v emcmake >/dev/null || { echo "build-web: emscripten is not installed" >&2; exit 1; }
[ -f build/data/bg._dt ] && [ -f build/icons/512x512.png ] ||
  { echo "build-web: no build/data or build/icons: run scripts/setup.sh first" >&2; exit 1; }
# Debian's emscripten finds its Node.js modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S web -B build-web -DZWERK_DATA_DIR="$PWD/build/data" \
  -DZWERK_ICONS_DIR="$PWD/build/icons" >/dev/null
cmake --build build-web -j"${ZWERK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
