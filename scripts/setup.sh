#!/usr/bin/env bash
# Installs what building, playing and testing need, then configures and builds.
#   scripts/setup.sh [--quiet] [--tests]
# Safe to run again: installs only missing packages and rebuilds only what changed.
# With --quiet the build log goes to build/build.log: one line of progress while
# something is built, nothing when all is up to date, the log's end on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
quiet=0
tests=0
for arg in "$@"; do
  case "$arg" in
    --quiet) quiet=1 ;;
    --tests) tests=1 ;;
    *) echo "usage: scripts/setup.sh [--quiet] [--tests]" >&2; exit 2 ;;
  esac
done

packages=(build-essential cmake pkg-config libgtest-dev libbenchmark-dev libpng-dev libsdl2-dev libinih-dev
          xvfb xauth xdotool imagemagick
          desktop-file-utils appstream man-db dpkg-dev binutils python3-xlib x11-utils)
# With --tests also what run-tests.sh needs beyond playing: clang with its
# sanitizer and fuzzer runtimes and llvm's symbolizer for the sanitizer and fuzz
# builds, emscripten for the web build and the browser that tests it, and
# mingw-w64 with Debian's zlib for it and Wine for the Windows build.
if [ "$tests" = 1 ]; then
  packages+=(clang libclang-rt-dev llvm emscripten chromium openbox weston
             g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The Windows build makes SDL2 and libpng from Debian's source packages.
if [ "$tests" = 1 ]; then scripts/debian-sources.sh; fi

# The browser tests' driver, pinned by tests/web/package-lock.json.
if [ "$tests" = 1 ] && [ ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

jobs=$(nproc 2>/dev/null || echo 2)
configure=(cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZWERK_BUILD_SDL=ON
           -DZWERK_BUILD_TESTS=ON)
if ((!quiet)); then
  "${configure[@]}" >/dev/null
  cmake --build build -j"$jobs"
  exit 0
fi

mkdir -p build
log=build/build.log
if ! "${configure[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
cmake --build build -j"$jobs" >"$log" 2>&1 &
build=$!
shown=0
last=""
while kill -0 "$build" 2>/dev/null; do
  # Only real work writes these; an up-to-date build lists its targets and no more.
  if grep -qE '^\[ *[0-9]+%\] (Building|Linking|Writing)' "$log"; then
    percent=$(grep -oE '^\[ *[0-9]+%\]' "$log" | tail -n 1 | tr -dc '0-9')
    if [ -t 1 ] && [ "$percent" != "$last" ]; then
      printf '\rBuilding Zwerk Day: %s%%' "$percent"
      last=$percent
    elif ((!shown)); then
      echo "Building Zwerk Day (log: build/build.log)"
    fi
    shown=1
  fi
  sleep 0.1
done
status=0
wait "$build" || status=$?
if ((shown)) && [ -t 1 ]; then printf '\rBuilding Zwerk Day: done\n'; fi
if ((status != 0)); then
  echo "The build failed; the end of build/build.log:" >&2
  tail -n 40 "$log" >&2
  exit "$status"
fi
