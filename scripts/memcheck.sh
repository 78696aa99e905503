#!/usr/bin/env bash
# Runs every unit-test executable of a build under valgrind memcheck.
#   scripts/memcheck.sh <build dir> [parallel jobs]
# A memory error or a leak (definite, indirect or possible) fails the run;
# memory still reachable at exit does not. scripts/valgrind.supp lists the
# reports of the platform's own code that are known not to be errors. Each executable's valgrind
# report goes to <build dir>/memcheck/<name>.log.
set -euo pipefail
build=${1:?usage: memcheck.sh <build dir> [jobs]}
jobs=${2:-$(nproc)}
command -v valgrind >/dev/null || { echo "memcheck: valgrind is not installed" >&2; exit 1; }

# The long-run test (long_run_test) takes 10^5 steps per case, some eight
# seconds under valgrind; a tenth of them meets the same memory paths.
export ZTNAV_LONG_RUN_STEPS=${ZTNAV_LONG_RUN_STEPS:-10000}

logs="$build/memcheck"
supp="$(cd "$(dirname "$0")" && pwd)/valgrind.supp"
rm -rf "$logs"
mkdir -p "$logs"
mapfile -t tests < <(find "$build/tests" -type f -name '*_test' -perm -u+x | sort)
[ ${#tests[@]} -gt 0 ] || { echo "memcheck: no test executables under $build/tests" >&2; exit 1; }

run_one() {
  local exe=$1 logs=$2 supp=$3 name
  name=$(basename "$exe")
  # Allocation functions that a test defines itself (to count allocations)
  # stay the test's: memcheck still sees the malloc beneath them.
  if valgrind --tool=memcheck --error-exitcode=97 --leak-check=full \
       --soname-synonyms=somalloc=nouserintercepts \
       --suppressions="$supp" \
       --show-leak-kinds=definite,indirect,possible \
       --errors-for-leak-kinds=definite,indirect,possible \
       --log-file="$logs/$name.log" \
       "$exe" --gtest_brief=1 >"$logs/$name.out" 2>&1; then
    echo "memcheck ok     $name"
  else
    echo "memcheck FAILED $name (valgrind report: $logs/$name.log)"
    return 1
  fi
}
export -f run_one

status=0
printf '%s\n' "${tests[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$logs" "$supp" || status=1
if [ $status -ne 0 ]; then
  for log in "$logs"/*.log; do
    if grep -qE 'ERROR SUMMARY: [1-9]|definitely lost: [1-9]|indirectly lost: [1-9]|possibly lost: [1-9]' "$log"; then
      echo "==== $log"
      grep -E '^==[0-9]+== ' "$log" | head -60
    fi
  done
  echo "memcheck: FAILED" >&2
  exit 1
fi
echo "memcheck: ${#tests[@]} test executables, no memory error, no leak"
