#!/usr/bin/env bash
# Runs the browser tests on the web build in $1 with the desktop build in $2
# (its zwerk-replay gives the frames the page must show): the test files
# named after them, or every one. Exit status 77: skipped, for want of
# something named.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
web="$1" build="$2"
shift 2
[ $# -gt 0 ] || set -- "$here"/*.test.mjs
skip() { echo "skipped: $*"; exit 77; }
command -v node >/dev/null || skip "no node"
[ -f "$here/node_modules/playwright-core/package.json" ] ||
  skip "no playwright-core: npm ci in tests/web"
# The oldest Node.js that these tests and their driver declare they run on.
oldest() { sed -n 's/.*"node": *">= *\([0-9.]*\)".*/\1/p' "$@" | sort -V | tail -n 1; }
needed=$(oldest "$here/package.json" "$here/node_modules/playwright-core/package.json")
have=$(node -p process.versions.node)
if [ "$(printf '%s\n' "$needed" "$have" | sort -V | head -n 1)" != "$needed" ]; then
  echo "The browser tests need Node.js $needed or newer; $(command -v node) is $have." >&2
  exit 1
fi
browser="${ZWERK_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$browser" ] || skip "no chromium on PATH (or ZWERK_CHROMIUM)"
[ -f "$web/index.html" ] && [ -f "$web/zwerk-day.wasm" ] && [ -f "$web/data.tar" ] ||
  skip "no web build in $web: scripts/build-web.sh"
command -v convert >/dev/null || skip "no convert (imagemagick)"
command -v tar >/dev/null || skip "no tar"
export ZWERK_WEB_DIR="$web" ZWERK_BUILD_DIR="$build" ZWERK_CHROMIUM="$browser"
cd "$here" && exec node --test "$@"
