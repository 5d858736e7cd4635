#!/usr/bin/env bash
# Builds Zwerk Day when something changed and starts it in a window. The art is
# read from build/data; unlocks and high scores are kept in
# ~/.local/share/zwerk-day (or $XDG_DATA_HOME/zwerk-day). Options are passed on
# to the game (see build/zwerk-day --help).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh" --quiet
args=()
# The folder an earlier play.sh kept the game in, when one was chosen.
if [ -n "${ZWERK_GAME_DIR:-}" ]; then args+=(--save-dir "$ZWERK_GAME_DIR"); fi
exec "$here/build/zwerk-day" "${args[@]}" "$@"
