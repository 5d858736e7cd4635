#!/bin/sh
# Regenerates the README screenshots: docs/img/NAME.png from docs/scripts/NAME.keys.
# Each picture is the frame as shown a moment after the script's last key (the
# "# shot after MS" line of the script, else 500 ms), played by zwerk-replay on
# a fresh copy of the generated data.
#
#   docs/screenshots.sh [BUILD_DIR]      (default: build)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
replay="$build/zwerk-replay"
data="$build/data"
[ -x "$replay" ] || { echo "no $replay: build the project first" >&2; exit 1; }
[ -f "$data/bg._dt" ] || { echo "no generated data in $data" >&2; exit 1; }

mkdir -p "$here/img"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for keys in "$here"/scripts/*.keys; do
  name=$(basename "$keys" .keys)
  total=$(awk '!/^[ \t]*(#|$)/ { sum += $1 } END { print sum + 0 }' "$keys")
  after=$(sed -n 's/^# shot after \([0-9][0-9]*\).*/\1/p' "$keys" | head -n 1)
  rm -rf "$work/game" && cp -R "$data" "$work/game"
  status=0
  "$replay" --data "$work/game" --keys "$keys" --until $((total + ${after:-500})) \
    --final-shot "$here/img/$name.png" || status=$?
  # 3: stopped at the moment of the shot, as intended.
  if [ "$status" -ne 3 ] && [ "$status" -ne 0 ]; then
    echo "$name: zwerk-replay ended with status $status" >&2
    exit 1
  fi
  echo "docs/img/$name.png"
done
