#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in the Windows build's own Wine
# prefix (made at the first start) unless WINEPREFIX names another.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$here/build-windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# The prefix without a desktop: no menu entries or file associations for the host.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-winemenubuilder.exe=d;mscoree=;mshtml=}"
# Debian's wine64 keeps its loader in its library folder, off the PATH.
exec /usr/lib/wine/wine64 "$@"
