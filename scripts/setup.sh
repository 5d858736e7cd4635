#!/usr/bin/env bash
# Installs what building, playing and testing need, then configures and builds.
#   scripts/setup.sh [--quiet] [--tests]
# Safe to run again: installs only missing packages and rebuilds only what changed.
# What apt and npm print goes to build/setup.log: one line for each of them
# when they have work, the log's end on failure. With --quiet the build log goes to build/build.log: one line of progress while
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

# One group a line. The game and its build:
packages=(build-essential cmake pkg-config libpng-dev libsdl2-dev)
# zwerk-board, the board of proven runs: Boost.Beast, SQLite, libpq, ICU, OpenSSL:
packages+=(libboost-dev libsqlite3-dev libpq-dev libicu-dev libssl-dev)
# The test suite, the benchmarks and the window tests:
packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick python3-xlib x11-utils)
# The install checks and the .deb (CPack's Debian generator needs file):
packages+=(desktop-file-utils appstream man-db dpkg-dev binutils file)
# The run files' type, checked as a desktop finds it:
packages+=(shared-mime-info xdg-utils)
# With --tests also what run-tests.sh needs beyond playing: clang with its
# sanitizer and fuzzer runtimes and llvm's symbolizer for the sanitizer and fuzz
# builds, emscripten for the web build, the browser that tests it, a window
# manager and a Wayland compositor for the window tests, lintian and
# hardening-check (devscripts) for the package, and mingw-w64 with Debian's zlib for it and Wine for the Windows
# build.
if [ "$tests" = 1 ]; then
  packages+=(clang libclang-rt-dev llvm)
  packages+=(emscripten chromium)
  packages+=(openbox weston)
  packages+=(lintian devscripts)
  # The board's tests make a PostgreSQL cluster; its benchmark holds it against nginx.
  packages+=(postgresql wrk nginx-light)
  packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64)
  # Node.js and npm drive the browser. Where they came with the machine and not
  # from Debian, Debian's npm would conflict with them: ask for the commands.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

mkdir -p build
setup_log=build/setup.log
# `logged WHAT COMMAND...` runs a step with its output in the set-up log; the
# log's end is shown if it fails.
logged() {
  local what=$1
  shift
  if ! "$@" >>"$setup_log" 2>&1; then
    echo "$what failed; the end of $setup_log:" >&2
    tail -n 30 "$setup_log" >&2
    exit 1
  fi
}
: >"$setup_log"
if ((${#missing[@]})); then
  echo "Installing ${#missing[@]} packages (log: $setup_log)"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
      { echo "Installing needs root: run as root, or install sudo, for: ${missing[*]}" >&2; exit 1; }
    as_root=(sudo)
  fi
  # sudo clears the environment, so the variable is given inside it. The lock
  # timeout lets a second set-up wait for one already installing.
  apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  logged "apt-get update" "${apt[@]}" update
  logged "Installing ${missing[*]}" "${apt[@]}" install -y "${missing[@]}"
fi

# The Windows build makes SDL2 and libpng from Debian's source packages.
if [ "$tests" = 1 ]; then scripts/debian-sources.sh; fi

# The browser tests' driver, pinned by tests/web/package-lock.json.
if [ "$tests" = 1 ] && [ ! tests/web/node_modules/.package-lock.json -nt tests/web/package-lock.json ]; then
  echo "Installing the browser tests' driver from npm (log: $setup_log)"
  export npm_config_update_notifier=false
  logged "npm ci in tests/web" npm ci --prefix tests/web --no-audit --no-fund
fi

jobs=$(nproc 2>/dev/null || echo 2)
configure=(cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZWERK_BUILD_SDL=ON
           -DZWERK_BUILD_TESTS=ON)
if ((!quiet)); then
  "${configure[@]}" >/dev/null
  cmake --build build -j"$jobs"
  exit 0
fi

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
