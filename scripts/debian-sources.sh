#!/usr/bin/env bash
# Lets apt-get source fetch Debian's source packages (the Windows build makes
# SDL2 and libpng from them): when no deb-src entry serves yet, adds one file
# of its own, /etc/apt/sources.list.d/zwerk-day-src.sources, for the
# release's main suites from the Debian mirror the machine already uses.
# The machine's other sources are left as they are.
set -euo pipefail
if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; then
  exit 0
fi
file=/etc/apt/sources.list.d/zwerk-day-src.sources
# shellcheck disable=SC1091
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=$(grep -hoE '(URIs:[[:space:]]*|^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?)[a-z]+://[^[:space:]]*/debian/?([[:space:]]|$)' \
           /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
           2>/dev/null | grep -oE '[a-z]+://[^[:space:]]*' | head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Adding $file (deb-src $mirror $codename $codename-updates)"
printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
  "$mirror" "$codename" "$codename" | "${sudo_cmd[@]}" tee "$file" >/dev/null
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
