#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for FUZZ_SECONDS (default 60),
# FUZZ_JOBS targets at a time (default 4, one core each), starting from its seed corpus in
# fuzz/corpus/. What the fuzzer learns goes to build/fuzz/corpus/, what it finds to
# build/fuzz/findings/<target>/. Prints the executions and the findings of every target; fails
# when a target found something. FUZZ_TARGETS narrows the run to some targets; FUZZ_BUILD=0 runs
# what is built (for runs side by side).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-4}
all_targets=$(basename -s .cpp fuzz/targets/*.cpp)
targets=${FUZZ_TARGETS:-$all_targets}

if [ "${FUZZ_BUILD:-1}" != 0 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs" --target $(printf 'fuzz_%s ' $targets) >/dev/null
fi
# The font target writes a file per run: in memory where there is such a folder.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# The longest input a target takes in one run: a full curve frame, the longest table reply.
max_len() {
  case "$1" in
    curve_intake) echo 17100 ;;
    records | block_receive) echo 8800 ;;
    parameter_files) echo 5900 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local target=$1 out=build/fuzz/runs/$1
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/findings/$target" build/fuzz/runs
  build/fuzz/fuzz/fuzz_"$target" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target/" >"$out.log" 2>&1 || true
}
export -f run_one max_len
export seconds
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'

found=0
printf '%-16s %14s %12s %9s\n' target executions "exec/s" findings
for target in $targets; do
  log=build/fuzz/runs/$target.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  findings=$(find "build/fuzz/findings/$target" -type f | wc -l)
  printf '%-16s %14s %12s %9s\n' "$target" "${execs:-?}" "${rate:-?}" "$findings"
  if [ "$findings" -gt 0 ] || [ -z "$execs" ]; then
    found=1
    grep -m3 -E 'ERROR|property broken|runtime error' "$log" | sed 's/^/    /' || true
    find "build/fuzz/findings/$target" -type f | sed 's/^/    /'
  fi
done
exit $found
