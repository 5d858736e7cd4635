#!/usr/bin/env bash
# Runs the fuzz targets, each for SECONDS (default 20), on its seeds: the files
# in fuzz/corpus/NAME and, where the main build made them, the art generator's
# data files. What a run finds stays in build-fuzz/corpus/NAME for the next.
#
#   fuzz/run.sh [SECONDS] [NAME...]        e.g. fuzz/run.sh 3600 picture
#
# A crash leaves its input in build-fuzz/crash-NAME-*: add it to
# fuzz/corpus/NAME as a regression case once it is fixed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZWERK_FUZZ_BUILD:-$root/build-fuzz}"
data="${ZWERK_DATA_DIR:-$root/build/data}"
seconds="${1:-20}"
shift || true
names=("$@")
if ((${#names[@]} == 0)); then
  for program in "$build"/fuzz-*; do
    [[ -f "$program" && -x "$program" ]] && names+=("${program##*/fuzz-}")
  done
fi
jobs="${ZWERK_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# The generator's files each target can start from.
seed_files() {
  case "$1" in
    picture) ls "$data"/*._dt 2>/dev/null | grep -v -e '/hs\._dt$' -e '/state\._dt$' ;;
    sprite) ls "$data"/*.BSV "$data"/*.PUT "$data"/*.SK8 2>/dev/null ;;
    integer_text) ls "$data"/hs._dt "$data"/state._dt 2>/dev/null ;;
    key_script | key_script_file) ls "$root"/docs/scripts/*.keys 2>/dev/null ;;
  esac
}

run_one() {
  local name="$1" work="$build/corpus/$1" generated="$build/seeds/$1"
  mkdir -p "$work" "$generated"
  seed_files "$name" | while read -r f; do cp -f "$f" "$generated/"; done
  mkdir -p "$build/logs"
  local log="$build/logs/$name.log"
  if "$build/fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/crash-$name-" \
      "$work" "$root/fuzz/corpus/$name" "$generated" >"$log" 2>&1; then
    local runs speed
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    printf '%-16s %12s runs %9s/s  0 crashes\n' "$name" "$runs" "$speed"
  else
    echo "fuzz-$name FAILED (log: $log):"
    grep -E 'ERROR|SUMMARY|Test unit written|crash-' "$log" | head -20
    return 1
  fi
}
export -f run_one seed_files
export build root data seconds

printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
