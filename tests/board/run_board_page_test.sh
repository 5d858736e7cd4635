#!/usr/bin/env bash
# Runs tests/board/board_page.test.mjs on the board in the build $1. Exit
# status 77: skipped, for want of something named.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
skip() { echo "skipped: $*"; exit 77; }
command -v node >/dev/null || skip "no node"
[ -f "$root/tests/web/node_modules/playwright-core/package.json" ] ||
  skip "no playwright-core: npm ci in tests/web"
browser="${ZWERK_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
[ -n "$browser" ] || skip "no chromium on PATH (or ZWERK_CHROMIUM)"
export ZWERK_BUILD_DIR="$1" ZWERK_CHROMIUM="$browser" ZWERK_SOURCE_DIR="$root"
export ZWERK_WEB_TESTS="$root/tests/web"
exec node --test "$here/board_page.test.mjs"
