#!/usr/bin/env bash
# Times vimtak-check on designs with absurd numbers beside the typical design. Not
# part of the tests (tests/check/check_edges_test.cpp holds what these checks
# give).
#
#   bench/check_edges/check_edges_bench.sh [BUILD_DIR] [RUNS]   (default: build 5)
#
# Each design is the typical one (prpos=1 gs=600 skr=10 po=2 parmat=3 deln=20 delk=12
# bn=60 bk=40) with one answer changed or one input of one's own added; each check is
# run RUNS times and its median wall time printed in milliseconds, with bash's
# microsecond clock, beside its exit status.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
check="$build/vimtak-check"
typical=(prpos=1 gs=600 skr=10 po=2 parmat=3 deln=20 delk=12 bn=60 bk=40)

# The typical design's answers with $1 (NAME=VALUE) in place of its own, or added.
design() {
  local name=${1%%=*} replaced=0 word
  for word in "${typical[@]}"; do
    if [[ ${word%%=*} == "$name" ]]; then
      echo "$1"
      replaced=1
    else
      echo "$word"
    fi
  done
  if ((replaced == 0)); then echo "$1"; fi
}

# The median of the arguments.
median() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

printf '%-14s %10s %7s\n' design "median ms" status
for change in "" gs=1e30 skr=1e-300 yn=1e9 gs=1e6 gs=1e5 e=1e300 deln=-22; do
  mapfile -t answers < <(if [[ -z $change ]]; then printf '%s\n' "${typical[@]}"; else design "$change"; fi)
  times=()
  status=0
  for ((k = 0; k < runs; ++k)); do
    start=$EPOCHREALTIME
    "$check" "${answers[@]}" > /dev/null 2>&1 || status=$?
    end=$EPOCHREALTIME
    times+=($(( (${end/./} - ${start/./}) / 1000 )))
  done
  printf '%-14s %10s %7s\n' "${change:-typical}" "$(median "${times[@]}")" "$status"
done
