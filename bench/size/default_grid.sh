#!/usr/bin/env bash
# Times vimtak-size on the default stock grid (5:60:0.5 mm by 20:200:1 mm, about 10^8
# designs) for the typical aircraft in steel and in carbon-fibre plastic, and on coarser
# grids of the same span, to show how the evaluations and the time grow with the grid.
# Each answer is then run through vimtak, whose report must show a margin of at least 1,
# and with --drop through vimtak-drop, whose reserve drop must stay within the ultimate
# strength. Not part of the tests.
#
#   bench/size/default_grid.sh [BUILD_DIR [THREADS [OPTION ...]]]
#
# (default: build, every core); the options (for instance --drop) go to vimtak-size.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
threads=${2:-$(nproc)}
options=("${@:3}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); options: ${options[*]:-none}"
echo "| material | thickness | width | designs | evaluations | bounds | wall s | cpu s | GRES kg | design |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for parmat in 3 4; do
  for grid in "5:60:2 20:200:4" "5:60:1 20:200:2" "5:60:0.5 20:200:1"; do
    set -- $grid
    TIMEFORMAT='%R %U'
    { time "$build/vimtak-size" -j "$threads" --json=answer.json --answers answers.txt \
        ${options[@]+"${options[@]}"} prpos=1 gs=600 skr=10 po=2 parmat=$parmat --thickness "$1" --width "$2" \
        > table.txt; } 2> time.txt
    read -r wall cpu < time.txt
    value() { sed -n "s/.*\"$1\": \([^,}]*\).*/\1/p" answer.json | head -n 1; }
    design=$(grep -o 'deln=[^ ]* delk=[^ ]* bn=[^ ]* bk=[^ ]*' table.txt | head -n 1)
    echo "| $parmat | $1 | $2 | $(value grid_size) | $(value evaluations) | $(value bound_analyses) | $wall | $cpu | $(value gres) | $design |"
    # vimtak's own report of the answer: the margin is its last figure of the results.
    "$build/vimtak" < answers.txt > /dev/null || true
    margin=$(iconv -f CP866 -t UTF-8 vimtak.out | awk '/прочности/ {getline; print $NF; exit}')
    awk -v m="$margin" 'BEGIN { exit !(m >= 1) }' || { echo "vimtak gives margin $margin" >&2; exit 1; }
    if [[ " ${options[*]:-} " == *" --drop "* ]]; then
      "$build/vimtak-drop" --case reserve --json < answers.txt > drop.json
      stress=$(sed -n 's/.*"largest_stress":\([^,]*\),"strength":\([^,]*\).*/\1 \2/p' drop.json)
      awk -v s="$stress" 'BEGIN { split(s, a, " "); exit !(a[1] + 0 <= a[2] + 0) }' ||
        { echo "vimtak-drop's reserve drop: largest stress and strength $stress" >&2; exit 1; }
    fi
  done
done
