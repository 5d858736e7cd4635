#!/usr/bin/env bash
# Builds the game for a browser page into build-web/ (index.html, zwerk-day.js,
# zwerk-day.wasm and data/) with Debian's emscripten, from the data files of
# the desktop build (scripts/setup.sh makes them). Serve the folder with any
# static server, e.g. python3 -m http.server --bind 127.0.0.1 -d build-web.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v emcmake >/dev/null || { echo "build-web: emscripten is not installed" >&2; exit 1; }
[ -f build/data/bg._dt ] || { echo "build-web: no build/data: run scripts/setup.sh first" >&2; exit 1; }
# Debian's emscripten finds its Node.js modules here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S web -B build-web -DZWERK_DATA_DIR="$PWD/build/data" >/dev/null
cmake --build build-web -j"$(nproc 2>/dev/null || echo 2)"
