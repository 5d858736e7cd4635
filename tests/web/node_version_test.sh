#!/usr/bin/env bash
# run_browser_tests.sh before a Node.js older than the tests and their driver
# declare: one line naming the version needed, and a failure; a new enough one
# passes on to the next check (here: no web build, a skip).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
[ -f "$here/node_modules/playwright-core/package.json" ] ||
  { echo "skipped: no playwright-core: npm ci in tests/web"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin" "$dir/web"
failures=0
# version, exit status, what it says (a pattern)
while read -r version status says; do
  printf '#!/bin/sh\necho %s\n' "$version" >"$dir/bin/node"
  chmod +x "$dir/bin/node"
  out=$(PATH="$dir/bin:$PATH" ZWERK_CHROMIUM=/bin/true \
        "$here/run_browser_tests.sh" "$dir/web" "$dir" 2>&1)
  got=$?
  lines=$(printf '%s\n' "$out" | wc -l)
  if [ "$got" != "$status" ] || [ "$lines" != 1 ] || [[ "$out" != *$says* ]]; then
    echo "Node.js $version: exit $got, wanted $status saying \"$says\"; said:"
    echo "$out"
    failures=$((failures + 1))
  fi
done <<'CASES'
9.11.2 1 need Node.js 18 or newer; */bin/node is 9.11.2.
16.20.2 1 need Node.js 18 or newer
17.9.1 1 need Node.js 18 or newer
18.0.0 77 skipped: no web build
20.20.2 77 skipped: no web build
100.0.0 77 skipped: no web build
CASES
exit $((failures > 0))
