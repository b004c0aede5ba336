#!/usr/bin/env bash
# Times vimtak-sweep on 1,000 designs of the typical aircraft (a 20 x 50 grid of root
# thickness and root width, steel) at -j 1, -j 2, -j 4 and one worker per core, and
# vimtak itself run once per design on the same designs. Not part of the tests.
#
#   bench/sweep/sweep_bench.sh [BUILD_DIR]      (default: build)
#
# Each sweep is timed three times and the fastest run is kept. "cpu" is the processor
# time of the program and all its workers: when it stays flat while the wall time
# falls, the workers cost nothing extra and the speed-up is bounded only by the cores
# that are free.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
sweep="$build/vimtak-sweep"
vimtak="$build/vimtak"
cores=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/designs.csv" <<'CSV'
prpos,gs,skr,po,parmat,deln,delk,bn,bk
1,600,10,2,3,15:34:1,12,40:89:1,40
CSV

TIMEFORMAT='%R %U %S'

# "wall cpu" of the fastest of three runs with $1 workers, in seconds.
time_sweep() {
  local best_wall="" best_cpu=""
  for _ in 1 2 3; do
    local t
    t=$({ time "$sweep" -j "$1" -o "$work/results.csv" "$work/designs.csv" 2> "$work/summary.txt"; } 2>&1)
    read -r wall user sys <<< "$t"
    if [[ -z $best_wall ]] || (( $(echo "$wall < $best_wall" | bc -l) )); then
      best_wall=$wall
      best_cpu=$(echo "$user + $sys" | bc -l)
    fi
  done
  echo "$best_wall $best_cpu"
}

# vimtak once per design, the answers on standard input, in a directory of its own.
time_vimtak() {
  tail -n +2 "$work/results.csv" | cut -d, -f2-10 | tr ',' ' ' > "$work/answers.txt"
  mkdir -p "$work/vimtak"
  local t
  t=$({ time (cd "$work/vimtak" && while read -r prpos gs skr po parmat deln delk bn bk; do
        printf '%s\n' "$prpos" "$gs" "$skr" "$po" "$parmat" "$deln" "$delk" "$bn" "$bk" |
          "$vimtak" > /dev/null || true
      done < "$work/answers.txt"); } 2>&1)
  read -r wall user sys <<< "$t"
  echo "$wall $(echo "$user + $sys" | bc -l)"
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
read -r one_wall one_cpu <<< "$(time_sweep 1)"
designs=$(($(wc -l < "$work/results.csv") - 1))
echo "designs: $designs ($(head -n 1 "$work/summary.txt"))"
echo "cores: $cores; load average before the runs: $load"
printf '%-22s %8s %8s %10s %9s\n' "run" "wall s" "cpu s" "ms/design" "speed-up"
row() { printf '%-22s %8.2f %8.2f %10.2f %9s\n' "$1" "$2" "$3" "$(echo "$2 * 1000 / $designs" | bc -l)" "$4"; }
row "vimtak-sweep -j 1" "$one_wall" "$one_cpu" "1.00"
for j in 2 4 "$cores"; do
  (( j <= cores )) || continue
  read -r wall cpu <<< "$(time_sweep "$j")"
  row "vimtak-sweep -j $j" "$wall" "$cpu" "$(printf '%.2f' "$(echo "$one_wall / $wall" | bc -l)")"
done
read -r alone_wall alone_cpu <<< "$(time_vimtak)"
row "vimtak, once a design" "$alone_wall" "$alone_cpu" ""
