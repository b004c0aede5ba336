#!/usr/bin/env bash
# Sharding and streaming of vimtak-sweep. Not part of the tests.
#
#   bench/sweep/shard_bench.sh [BUILD_DIR] [DESIGNS]   (default: build, 10000000; 0: no
#                                                      streaming part)
#
# 1. Shards one after another on one core: 600 steel designs of the typical aircraft (a
#    20 x 30 grid of root thickness and width), run whole and as N = 2 and 7 shards one
#    after another, every process pinned to the same core (taskset), one worker (-j 1).
#    Each way is timed three times and the fastest kept; "cpu" is the processor time of
#    the program and its workers, the measure that other jobs on the machine disturb
#    least. The shards' rows, merged, are compared with the whole run's.
# 2. Streaming: grids of 100,000, 1,000,000 and DESIGNS designs of springs so thin that
#    they fold over in the first trial (a few microseconds each), run with 8 workers; the
#    peak resident memory is the largest of the program and its workers (GNU time's %M).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
largest=${2:-10000000}
sweep="$build/vimtak-sweep"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
core=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')

cat > "$work/designs.csv" <<'CSV'
prpos,gs,skr,po,parmat,deln,delk,bn,bk
1,600,10,2,3,15:34:1,12,40:69:1,40
CSV

TIMEFORMAT='%R %U %S'

# "wall cpu" of one command, in seconds.
timed() {
  local t
  t=$({ time "$@" 2> /dev/null; } 2>&1)
  read -r wall user sys <<< "$t"
  echo "$wall $(echo "$user + $sys" | bc -l)"
}

# The fastest of three: "wall cpu" of `run N` (N = 0: unsharded).
fastest() {
  local best_wall="" best_cpu=""
  for _ in 1 2 3; do
    read -r wall cpu <<< "$(timed "$@")"
    if [[ -z $best_cpu ]] || (( $(echo "$cpu < $best_cpu" | bc -l) )); then
      best_wall=$wall
      best_cpu=$cpu
    fi
  done
  echo "$best_wall $best_cpu"
}

whole() { taskset -c "$core" "$sweep" -j 1 -o "$work/whole.csv" "$work/designs.csv"; }
shards() {
  local n=$1
  for k in $(seq "$n"); do
    taskset -c "$core" "$sweep" -j 1 --shard "$k/$n" -o "$work/s$k.csv" "$work/designs.csv"
  done
}

echo "== shards one after another on core $core, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %8s %8s %12s\n' "run" "wall s" "cpu s" "cpu / whole"
read -r whole_wall whole_cpu <<< "$(fastest whole)"
printf '%-28s %8.2f %8.2f %12s\n' "unsharded" "$whole_wall" "$whole_cpu" "1.000"
for n in 2 7; do
  read -r wall cpu <<< "$(fastest shards "$n")"
  printf '%-28s %8.2f %8.2f %12.3f\n' "$n shards, one after another" "$wall" "$cpu" \
    "$(echo "$cpu / $whole_cpu" | bc -l)"
  files=()
  for k in $(seq "$n"); do files+=("$work/s$k.csv"); done
  "$sweep" --merge "$work/merged.csv" "${files[@]}" 2> /dev/null
  cmp -s "$work/merged.csv" "$work/whole.csv" || { echo "merged $n shards differ"; exit 1; }
done

(( largest > 0 )) || exit 0
echo "== streaming, 8 workers"
printf '%-12s %8s %14s %16s\n' "designs" "wall s" "peak RSS KiB" "result file MB"
for designs in 100000 1000000 "$largest"; do
  # gs 1000, 1001, ... times wing areas 10, 10.001, ...: 1000 wing areas per weight.
  weights=$((designs / 1000))
  printf 'prpos,gs,skr,po,parmat,deln,delk,bn,bk\n1,1000:%d:1,10:10.999:0.001,2,3,1,1,10,10\n' \
    $((1000 + weights - 1)) > "$work/thin.csv"
  /usr/bin/time -o "$work/time.txt" -f '%e %M' "$sweep" -j 8 --max "$designs" \
    -o "$work/thin.results.csv" "$work/thin.csv" 2> /dev/null
  read -r wall peak < "$work/time.txt"
  rows=$(($(wc -l < "$work/thin.results.csv") - 1))
  [[ $rows == "$designs" ]] || { echo "$rows rows for $designs designs"; exit 1; }
  printf '%-12s %8.1f %14s %16.0f\n' "$designs" "$wall" "$peak" \
    "$(echo "$(stat -c %s "$work/thin.results.csv") / 1000000" | bc -l)"
  rm -f "$work/thin.results.csv" "$work/thin.results.csv.sweep"
done
