#!/usr/bin/env bash
# slurm_study_test.sh SWEEP README: README's Slurm study, on a Slurm cluster of one node
# started here.
#
# munged, slurmctld and slurmd run from a scratch folder (their own key, socket, ports,
# state and logs; nothing of the machine's own configuration is read), started by this
# script and stopped by their process ids at the end. In the study folder the script
# study.sbatch and the submission are README's text as it stands, in 8 shards in place
# of 100 (SHARDS=8). One task is cancelled with scancel while it computes; the merge after the array must then
# name the missing designs and fail, and a merge waiting with afterok must wait forever.
# README's lines for the failed task submit it again, it resumes its shard, and the
# merged file and its companion must be the unsharded run's byte for byte.
#
# slurmd, and with it every job, runs on one processor (taskset), so the eight tasks with
# their 64 workers compute side by side for a few seconds: long enough to be caught
# running. The controller and munged run on another.
set -euo pipefail
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
sweep=$(absolute "$1")
readme=$(absolute "$2")
. "$(dirname "$0")/study_steps.sh"

fail() {
  echo "slurm study: $*" >&2
  exit 1
}
for tool in munged mungekey slurmctld slurmd sbatch squeue scancel scontrol sinfo taskset; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

# A short path: the munge socket's name must fit a socket address.
scratch=$(mktemp -d /tmp/vimtak-slurm.XXXXXX)
# munged wants every folder above its socket open to every user.
chmod 755 "$scratch"
daemons=()
finish() {
  local status=$? pid
  if [ -n "${SLURM_CONF:-}" ] && [ -f "$SLURM_CONF" ]; then
    scancel --quiet --user "$(id -un)" 2>/dev/null || true
    wait_until 30 "every job ended" jobs_ended || true
  fi
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    pid=${daemons[$i]}
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    for log in "$scratch"/*.log "$scratch"/study/logs/*; do
      [ -f "$log" ] && { echo "== $log"; tail -n 30 "$log"; }
    done >&2
  fi
  rm -rf "$scratch"
  exit "$status"
}
trap finish EXIT

jobs_ended() { [ -z "$(squeue -h -o %i 2>/dev/null)" ]; }

# A TCP port nobody listens on, above the ports a system hands out on its own.
free_port() {
  local port listening
  listening=$(awk 'NR > 1 && $4 == "0A" { split($2, a, ":"); print a[2] }' /proc/net/tcp \
    /proc/net/tcp6 2>/dev/null)
  while :; do
    port=$((20000 + RANDOM % 12000))
    printf '%s\n' "$listening" | grep -qix "$(printf '%04x' "$port")" || break
  done
  echo "$port"
}

user=$(id -un)
host=$(hostname -s)
core=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
# The controller and munged on another processor where there is one, so that squeue and
# scancel answer at once while the tasks hold theirs.
controller_core=$(taskset -pc $$ | sed 's/.*: //; s/.*[-,]//')
controller_port=$(free_port)
node_port=$(free_port)
[ "$node_port" != "$controller_port" ] || node_port=$((controller_port + 1))
mkdir "$scratch/state" "$scratch/spool" "$scratch/study"

mungekey --create --keyfile="$scratch/munge.key"
export SLURM_CONF=$scratch/slurm.conf
cat >"$SLURM_CONF" <<CONF
ClusterName=vimtak-study
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$controller_port
SlurmdPort=$node_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$scratch/munge.socket
CredType=cred/munge
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/slurmctld.log
SlurmdLogFile=$scratch/slurmd.log
MailProg=/bin/true
ProctrackType=proctrack/pgid
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
KillWait=5
# Eight tasks of 8 cores and the merge at once, on the processor the daemons are held to.
SlurmdParameters=config_overrides
NodeName=$host NodeAddr=127.0.0.1 CPUs=72 State=UNKNOWN
PartitionName=study Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF

start() {
  "$@" >>"$scratch/daemons.out" 2>&1 &
  daemons+=($!)
}
start taskset -c "$controller_core" munged --foreground --socket="$scratch/munge.socket" \
  --key-file="$scratch/munge.key" --pid-file="$scratch/munged.pid" \
  --log-file="$scratch/munged.log" --seed-file="$scratch/munged.seed"
# The cluster is up within a minute, or the test fails.
up_by=$((SECONDS + 60))
wait_until $((up_by - SECONDS)) "munged listens" test -S "$scratch/munge.socket"
start taskset -c "$controller_core" slurmctld -D -f "$SLURM_CONF"
start taskset -c "$core" slurmd -D -f "$SLURM_CONF"
node_idle() { [ "$(sinfo -h -o %T 2>/dev/null)" = idle ]; }
wait_until $((up_by - SECONDS)) "the node is idle" node_idle
echo "slurm study: one-node cluster up after $SECONDS s"

# 850 designs, about 5 s of one processor: each task is still computing when its cancel
# arrives.
cd "$scratch/study"
cat >study.csv <<'CSV'
prpos,gs,skr,po,parmat,deln,delk,bn,bk
1,600,10,2,3,16:40:1,12,40:120:5,40
1,600,10,2,4,16:40:1,12,40:120:5,40
CSV
# The unsharded run, to compare with.
"$sweep" -j 8 -o "$scratch/whole.csv" study.csv 2>/dev/null || fail "the unsharded run failed"

readme_block "$readme" '#SBATCH --job-name=leg-study' >study.sbatch
submit=$(readme_block "$readme" 'mkdir -p logs shards')
resubmit=$(readme_block "$readme" 'jobid=$(sbatch --parsable --array=3 study.sbatch)')
# README's study in 8 shards instead of 100: its one line that says how many.
[ "$(printf '%s\n' "$submit" | grep -cx 'export SHARDS=100')" = 1 ] ||
  fail "README's submission does not start with export SHARDS=100"
submit=$(printf '%s\n' "$submit" | sed 's/^export SHARDS=100$/export SHARDS=8/')
export PATH="$(dirname "$sweep"):$PATH"

# id_of_submission FILE: the job id that sbatch printed as the last line of FILE.
id_of_submission() { tail -n 1 "$1" | sed -n 's/^Submitted batch job \([0-9]*\)$/\1/p'; }
# state JOB: the job's state while the controller remembers it.
state() { scontrol show job "$1" | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' | head -n 1; }
ended() { case $(state "$1") in PENDING | RUNNING | COMPLETING | "") return 1 ;; esac; }

eval "$submit" >submitted.txt
array=$jobid
merge=$(id_of_submission submitted.txt)
[ -n "$merge" ] || fail "no merge job in: $(cat submitted.txt)"
waiting_ok=$(sbatch --parsable --dependency=afterok:"$array" --wrap true)

# Task 3 computes: its partial file (there while it runs) holds rows of its shard, and
# far from all of its 106 (a cancel that comes once its last design is computed stops
# nothing: the task then ends with its shard whole). A look at the file alone, so that
# the cancel follows at once.
task3_computing() {
  local rows
  rows=$(design_rows shards/3.csv.partial) && [ "$rows" -gt 0 ] && [ "$rows" -lt 53 ]
}
wait_until 120 "task 3 computes" task3_computing
scancel "${array}_3"
array_ended() { [ -z "$(squeue -h -j "$array" -o %i 2>/dev/null)" ]; }
wait_until 180 "the array ended" array_ended
wait_until 120 "the merge ended" ended "$merge"
[ "$(state "${array}_3")" = CANCELLED ] || fail "task 3 is $(state "${array}_3"), not cancelled"
[ "$(state "$merge")" = FAILED ] || fail "the merge with a task cancelled is $(state "$merge")"
said=$(cat "logs/merge_$merge.txt")
echo "the merge says: $said"
missing=$(printf '%s\n' "$said" |
  sed -n 's/^vimtak-sweep: study.results.csv not written: [0-9]* designs* [a-z]* missing: //p')
[ -n "$missing" ] || fail "the merge names no missing designs"
for design in $(printf '%s\n' "$missing" | tr -d ',.'); do
  [ $((design % 8)) = 3 ] || fail "design $design, not of shard 3, is missing"
done
[ ! -e study.results.csv ] || fail "the merge wrote study.results.csv with designs missing"
reason=$(squeue -h -j "$waiting_ok" -o %r)
[ "$reason" = DependencyNeverSatisfied ] || fail "the afterok merge waits for $reason"
scancel "$waiting_ok"

eval "$resubmit" >resubmitted.txt
again=$jobid
merge=$(id_of_submission resubmitted.txt)
wait_until 180 "the merge after task 3 again ended" ended "$merge"
[ "$(state "$merge")" = COMPLETED ] || fail "the merge after task 3 again is $(state "$merge")"
grep -E 'holds [1-9][0-9]* of [0-9]+ designs; computing the other [1-9]' \
  "logs/${again}_3.txt" || fail "task 3 given again did not resume its shard"
cmp study.results.csv "$scratch/whole.csv"
cmp study.results.csv.sweep "$scratch/whole.csv.sweep"
echo "slurm study: the merged shards, one cancelled and resumed, are the unsharded run"
