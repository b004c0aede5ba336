#!/usr/bin/env bash
# parallel_study_test.sh SWEEP README: README's study with GNU parallel, its lines as they
# stand. While the parallel line runs, the process of a shard that is computing is killed
# with SIGKILL (a lost machine, the kernel's out-of-memory killer): parallel reports the
# shard failed, the merge names the designs missing and writes nothing. The parallel
# line run again resumes that shard and leaves the finished shards as they are, and the
# merged file and its companion are the unsharded run's byte for byte.
#
# The parallel line runs on one processor (taskset), so that each shard computes for a
# while.
set -euo pipefail
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
sweep=$(absolute "$1")
readme=$(absolute "$2")
. "$(dirname "$0")/study_steps.sh"

fail() {
  echo "parallel study: $*" >&2
  exit 1
}
for tool in parallel taskset; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/study"
cd "$scratch/study"

# 850 designs, about 5 s of one processor.
cat >study.csv <<'CSV'
prpos,gs,skr,po,parmat,deln,delk,bn,bk
1,600,10,2,3,16:40:1,12,40:120:5,40
1,600,10,2,4,16:40:1,12,40:120:5,40
CSV
"$sweep" -j 8 -o "$scratch/whole.csv" study.csv 2>/dev/null || fail "the unsharded run failed"

lines=$(readme_block "$readme" 'mkdir -p shards')
make_folder=$(block_line "$lines" 'mkdir ')
run_shards=$(block_line "$lines" 'parallel ')
merge=$(block_line "$lines" 'vimtak-sweep --merge ')
export PATH="$(dirname "$sweep"):$PATH"
core=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')

eval "$make_folder"
taskset -c "$core" bash -c "$run_shards" >first.out 2>&1 &
parallel_pid=$!
# command_line PID: the process's arguments, one a line.
command_line() { { tr '\0' '\n' <"/proc/$1/cmdline"; } 2>/dev/null; }
# A shard that computes: its process has written rows of the shard. (Its workers, forked
# from it, have its command line too.)
shard_computing() {
  local process parent
  for process in $(descendants "$parallel_pid"); do
    parent=$(sed -n 's/^PPid:\t//p' "/proc/$process/status" 2>/dev/null)
    [ "$(command_line "$parent")" != "$(command_line "$process")" ] || continue
    shard=$(command_line "$process" | sed -n 's#^\([0-9]*\)/16$#\1#p')
    if [ -n "$shard" ] && [ "$(design_rows "shards/$shard.csv.partial")" -gt 0 ]; then
      shard_process=$process
      return 0
    fi
  done
  return 1
}
# gone PID: the process has ended (it may wait for parallel as a zombie).
gone() { ! grep -q '^State:[[:space:]]*[^Z]' "/proc/$1/status" 2>/dev/null; }
# Until a shard is killed while it computes: one may finish between the look and the kill.
while :; do
  wait_until 120 "a shard computes" shard_computing
  kill -KILL "$shard_process" 2>/dev/null || continue
  wait_until 60 "the killed shard ended" gone "$shard_process"
  [ -e "shards/$shard.csv" ] || break
done
echo "parallel study: shard $shard killed"
status=0
wait "$parallel_pid" || status=$?
[ "$status" = 1 ] || fail "parallel with one shard killed ended with status $status: $(cat first.out)"
[ ! -e "shards/$shard.csv" ] || fail "the killed shard left shards/$shard.csv"
kept=$(design_rows "shards/$shard.csv.partial")
designs=$(((850 - shard) / 16 + 1))
[ "$kept" -lt "$designs" ] || fail "shard $shard had finished all its designs when it was killed"

status=0
eval "$merge" >merge.out 2>&1 || status=$?
[ "$status" = 2 ] || fail "the merge with shard $shard killed ended with status $status"
said=$(cat merge.out)
echo "the merge says: $said"
missing=$(printf '%s\n' "$said" |
  sed -n 's/^vimtak-sweep: study.results.csv not written: [0-9]* designs* [a-z]* missing: //p')
[ -n "$missing" ] || fail "the merge names no missing designs"
for design in $(printf '%s\n' "$missing" | tr -d ',.'); do
  [ $(((design - 1) % 16 + 1)) = "$shard" ] || fail "design $design, not of shard $shard, is missing"
done
[ ! -e study.results.csv ] || fail "the merge wrote study.results.csv with designs missing"

finished_before=$(cd shards && ls -l --time-style=full-iso ./*.csv)
taskset -c "$core" bash -c "$run_shards" >again.out 2>&1 || fail "the parallel line run again failed: $(cat again.out)"
grep -F "shards/$shard.csv.partial holds $kept of $designs designs" again.out ||
  fail "shard $shard did not resume its $kept designs: $(cat again.out)"
[ "$(cd shards && ls -l --time-style=full-iso ./*.csv | grep -v " ./$shard.csv$")" = \
  "$finished_before" ] || fail "the finished shards' files changed"
eval "$merge"
cmp study.results.csv "$scratch/whole.csv"
cmp study.results.csv.sweep "$scratch/whole.csv.sweep"
echo "parallel study: the merged shards, one killed and run again, are the unsharded run"
