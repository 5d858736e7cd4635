#!/usr/bin/env bash
# Builds Zwerk Day and starts it in a window.
# The game runs in its own folder (default ~/.local/share/zwerk-day): the art
# is refreshed there on every start, the saved unlocks and high scores never.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"

game_dir="${ZWERK_GAME_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/zwerk-day}"
mkdir -p "$game_dir"
for f in "$here"/build/data/*; do
  name=$(basename "$f")
  case "$name" in
    state._dt|hs._dt) [ -e "$game_dir/$name" ] || cp "$f" "$game_dir/$name" ;;
    *) cp "$f" "$game_dir/$name" ;;
  esac
done
cd "$game_dir"
exec "$here/build/zwerk-day"
