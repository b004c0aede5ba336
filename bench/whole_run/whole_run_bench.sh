#!/usr/bin/env bash
# Times whole worst-case runs of vimtak against vimtak-as-written (the straightforward
# implementation: the deflection loop as written, linked dynamically), run for run.
# Not part of the tests.
#
#   bench/whole_run/whole_run_bench.sh [BUILD_DIR] [PAIRS]   (default: build 101)
#
# The worst case is a design whose every one of the 150 trial loads is rejected. The
# two programs run alternately, PAIRS times each, in a folder of their own; each run's
# wall time (fork, exec, dialog, search, report, exit) is taken with bash's
# microsecond clock. Printed: the median of each program, the median of the pairs'
# ratios (each ratio taken from two runs a moment apart, so that the load of the
# machine at that moment affects both alike), and, with valgrind, the instructions of
# one run of each, which do not depend on the load at all. Then the same pairing for a
# run that stops at its first answer (106): start-up alone, static against dynamic.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
pairs=${2:-101}
fast="$build/vimtak"
plain="$build/vimtak-as-written"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%s\n' 1 600 10 0.5 3 20 12 60 40 '' > answers.txt
printf 'x\n' > no_number.txt

# One run's wall time in microseconds; $2 the input (default: the worst case).
run_us() {
  local start=$EPOCHREALTIME
  "$1" < "${2:-answers.txt}" > /dev/null || true
  local end=$EPOCHREALTIME
  echo $(( ${end/./} - ${start/./} ))
}

"$fast" < answers.txt > fast.txt
cp vimtak.out fast.out
"$plain" < answers.txt > plain.txt
if ! cmp -s fast.txt plain.txt || ! cmp -s fast.out vimtak.out; then
  echo "the two programs do not give the same bytes" >&2
  exit 1
fi

for _ in 1 2 3; do run_us "$fast" > /dev/null; run_us "$plain" > /dev/null; done  # warm
: > times.txt
for ((k = 0; k < pairs; ++k)); do
  echo "$(run_us "$fast") $(run_us "$plain")" >> times.txt
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fast_ms=$(cut -d' ' -f1 times.txt | median | awk '{ printf "%.2f", $1 / 1000 }')
plain_ms=$(cut -d' ' -f2 times.txt | median | awk '{ printf "%.2f", $1 / 1000 }')
ratio=$(awk '{ print $1 / $2 }' times.txt | median | awk '{ printf "%.3f", $1 }')
echo "load average before and after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "worst-case run, median of $pairs runs each, alternating:"
echo "  vimtak             $fast_ms ms"
echo "  vimtak-as-written  $plain_ms ms"
echo "  median of the pairs' ratios vimtak / vimtak-as-written: $ratio"
if command -v valgrind > /dev/null; then
  instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" < answers.txt 2>&1 > /dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
  }
  fast_ir=$(instructions "$fast")
  plain_ir=$(instructions "$plain")
  echo "instructions of one run (callgrind): vimtak $fast_ir, vimtak-as-written $plain_ir," \
    "ratio $(awk -v a="$fast_ir" -v b="$plain_ir" 'BEGIN { printf "%.3f", a / b }')"
fi

: > start_up.txt
for ((k = 0; k < 2 * pairs; ++k)); do
  echo "$(run_us "$fast" no_number.txt) $(run_us "$plain" no_number.txt)" >> start_up.txt
done
echo "start-up alone (a run that stops at its first answer), median of $((2 * pairs)) each:"
echo "  vimtak             $(cut -d' ' -f1 start_up.txt | median | awk '{ printf "%.2f", $1 / 1000 }') ms"
echo "  vimtak-as-written  $(cut -d' ' -f2 start_up.txt | median | awk '{ printf "%.2f", $1 / 1000 }') ms"
