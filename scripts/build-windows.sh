#!/usr/bin/env bash
# Cross-builds Zwerk Day for 64-bit Windows in build-windows/ with Debian's
# mingw-w64, and packs the release zip there (build-windows/zwerk-day-*.zip).
#   scripts/build-windows.sh [--no-zip]
# Libraries come from Debian alone: SDL2 and libpng built from Debian's source
# packages (apt-get source, with the deb-src entry scripts/setup.sh --tests
# adds), zlib from libz-mingw-w64-dev. They are built once into
# build-windows/deps; a later run rebuilds only what changed.
# Ends with status 3 when the machine's mirror has no source of a library.
# Programs built here are started under Wine where the build needs them (the
# art generator, the tests' listing), in the prefix build-windows/wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
zip=1
for arg in "$@"; do
  case "$arg" in
    --no-zip) zip=0 ;;
    *) echo "usage: scripts/build-windows.sh [--no-zip]" >&2; exit 2 ;;
  esac
done
out=$root/build-windows
sources=$out/sources
deps=$out/deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${ZWERK_JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$sources" "$deps"

# The status when a Debian source package cannot be had (a mirror without it).
no_source=3
# Unpacks Debian's source package once; prints its folder.
debian_source() {
  local package=$1 folder
  folder=$(find "$sources" -maxdepth 1 -type d -name "$package-*" | head -n 1)
  if [ -z "$folder" ]; then
    (cd "$sources" && apt-get source -qq "$package" >/dev/null 2>"$sources/$package.log") || {
      echo "apt-get source $package failed (is there a deb-src entry? run scripts/setup.sh --tests):" >&2
      cat "$sources/$package.log" >&2
      exit "$no_source"
    }
    folder=$(find "$sources" -maxdepth 1 -type d -name "$package-*" | head -n 1)
  fi
  echo "$folder"
}

# Configures once (again when its options change), then builds and installs
# into deps/ what changed. The library names its files by its source
# package's folder, never by where this machine keeps it: SDL2.dll ships.
cross_build() {
  local name=$1 source=$2
  shift 2
  local dir=$out/deps-build/$name
  local map="-ffile-prefix-map=$source=$(basename "$source") -ffile-prefix-map=$dir=$name-build"
  local configure=(cmake -S "$source" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DZWERK_WINDOWS_DEPS="$deps" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$map"
    -DCMAKE_CXX_FLAGS="$map" -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" "$@")
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir.options" 2>/dev/null)" != "${configure[*]}" ]; then
    rm -rf "$dir" "$dir.options"
    "${configure[@]}" >"$dir.log" 2>&1 || { tail -n 40 "$dir.log" >&2; exit 1; }
    echo "${configure[*]}" >"$dir.options"
  fi
  cmake --build "$dir" -j"$jobs" >"$dir.log" 2>&1 && cmake --install "$dir" --strip >>"$dir.log" 2>&1 ||
    { tail -n 40 "$dir.log" >&2; exit 1; }
}
mkdir -p "$out/deps-build"

# SDL2 as one DLL with only what the game asks of it: video, events, timers,
# game controllers (and the renderer); no sound, no haptics, no tests.
sdl2=$(debian_source libsdl2)
cross_build sdl2 "$sdl2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
  -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF \
  -DSDL_MISC=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_CCACHE=OFF -DSDL2_DISABLE_UNINSTALL=ON
# libpng static, on Debian's cross-built zlib.
png=$(debian_source libpng1.6)
cross_build png "$png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
# GoogleTest from Debian's libgtest-dev sources, for the tests under Wine.
cross_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF

if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZWERK_WINDOWS_DEPS="$deps" \
    -DZWERK_WINDOWS_SOURCES="$sources" -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZWERK_BUILD_SDL=ON -DZWERK_BUILD_TESTS=ON -DZWERK_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$out" -j"$jobs"
if ((zip)); then
  (cd "$out" && cpack -G ZIP >/dev/null && ls "$out"/zwerk-day-*.zip)
fi
