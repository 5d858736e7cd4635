#!/usr/bin/env bash
# Builds Zwerk Day and runs the whole test suite, then the Windows build's
# suites under Wine (build-windows), then the same suite again built with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, in build-asan), then
# every fuzz target for a bounded time (in build-fuzz).
#   ZWERK_FUZZ_SECONDS  time for each fuzz target (default 20)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jobs=$(nproc 2>/dev/null || echo 2)
stage() { echo "== $1 (at ${SECONDS}s)"; }
stage "set-up and the main build"
"$here/scripts/setup.sh" --tests
stage "the web build"
"$here/scripts/build-web.sh"

stage "the suite"
(cd "$here/build" && ctest --output-on-failure -j"$jobs")

stage "the Windows build, its suites under Wine"
windows=0
"$here/scripts/build-windows.sh" || windows=$?
if [ "$windows" = 3 ]; then
  # Said, not hidden: a mirror without a library's source package.
  echo "SKIPPED: the Windows stage (a Debian source package could not be fetched; see above)"
elif [ "$windows" != 0 ]; then
  exit "$windows"
else
  (cd "$here/build-windows" && ctest --output-on-failure -j"$jobs")
  # Wine's server outlives its last program by a few seconds: not this command.
  WINEPREFIX="$here/build-windows/wine" /usr/lib/wine/wineserver -k 2>/dev/null || true
fi

stage "the suite with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DZWERK_SANITIZE=ON \
  -DZWERK_BUILD_SDL=ON -DZWERK_BUILD_TESTS=ON -DZWERK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build-asan" -j"$jobs"
# The other compiler's art is compared with the main build's, byte for byte.
(cd "$here/build-asan" &&
  ZWERK_OTHER_DATA_DIR="$here/build/data" ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs" \
    -E "^BrowserPage\.")  # the page is not this build: it ran in the first pass

stage "fuzzing"
cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DZWERK_SANITIZE=ON \
  -DZWERK_BUILD_FUZZERS=ON -DZWERK_BUILD_SDL=OFF -DZWERK_BUILD_TESTS=OFF \
  -DZWERK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build-fuzz" -j"$jobs" --target fuzzers
ZWERK_DATA_DIR="$here/build/data" "$here/fuzz/run.sh" "${ZWERK_FUZZ_SECONDS:-20}"
stage "done"
