#!/usr/bin/env bash
# Runs fuzz targets for a bounded time each and reports their execution
# counts and coverage.
#   fuzz/run.sh <build dir> <seconds> <target>...
# Each target <t> is <build dir>/<t>_fuzzer. It starts from the committed
# seeds in fuzz/corpus/<t>/ plus what earlier runs kept in
# <build dir>/corpus/<t>/ (new inputs go there, never into the seeds).
# A crash, leak, timeout or sanitizer report leaves the input that caused
# it in <build dir>/artifacts/ and makes the run fail; the log of every
# target is <build dir>/logs/<t>.log.
set -uo pipefail
build=${1:?usage: run.sh <build dir> <seconds> <target>...}
seconds=${2:?usage: run.sh <build dir> <seconds> <target>...}
shift 2
[ $# -gt 0 ] || { echo "fuzz: no targets given" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/logs" "$build/artifacts"

failed=0
for target in "$@"; do
  exe="$build/${target}_fuzzer"
  if [ ! -x "$exe" ]; then
    echo "fuzz $target: $exe not built" >&2
    failed=1
    continue
  fi
  work="$build/corpus/$target"
  mkdir -p "$work"
  log="$build/logs/$target.log"
  "$exe" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
         -artifact_prefix="$build/artifacts/$target-" \
         "$work" "$here/corpus/$target" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # The coverage of the last status line: edges (cov) and features (ft).
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  if [ $rc -eq 0 ]; then
    echo "fuzz $target: ${runs:-?} executions in ${seconds} s, ${cov:-no coverage line}, no finding"
  else
    echo "fuzz $target: FINDING after ${runs:-?} executions (exit $rc); log: $log"
    grep -E 'ERROR|SUMMARY|runtime error|^events|^api|^binary|^viewpoint|Test unit written' "$log" | head -20
    failed=1
  fi
done
exit $failed
