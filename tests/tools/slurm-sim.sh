#!/usr/bin/env bash
# tools/slurm-sim.sh on a one-node Slurm stood up for the test: munge, slurmctld and slurmd
# from Debian's packages, a private configuration and state under a temporary folder, loopback
# only, nothing of the system's touched. An array of 8 shards and its merge job must give
# exactly the report of the same run made locally; so must the same shards run by GNU
# parallel. Skips (exit 77, one line) when Slurm cannot be started here.
# usage: tests/tools/slurm-sim.sh SOURCE_DIR BINGO_SIM
set -uo pipefail

source_dir=$1
program=$2
skip() {
  echo "SlurmSim skipped: $*"
  exit 77
}

for tool in munged slurmctld slurmd sbatch sinfo squeue parallel; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (tools/install-deps.sh installs slurm-wlm, munge and parallel)"
done
[[ $(id -u) -eq 0 ]] || skip "the one-node cluster's daemons run as root here, and this is not root"
[[ -x "$program" ]] || { echo "SlurmSim: $program is not built" >&2; exit 1; }

D=$(mktemp -d /tmp/bingo-slurm-XXXXXX)
chmod 755 "$D"
stop() {
  local pids=() pid
  for pidfile in "$D/slurmd.pid" "$D/slurmctld.pid" "$D/munge/munged.pid"; do
    pid=$(cat "$pidfile" 2>/dev/null) && [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && pids+=("$pid")
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  rm -rf "$D"
}
trap stop EXIT

mkdir -p "$D"/{state,spool,log,munge,run}
chmod 755 "$D/munge"
head -c 1024 /dev/urandom > "$D/munge.key"
chmod 400 "$D/munge.key"
munged --key-file="$D/munge.key" --socket="$D/munge/munge.socket" --pid-file="$D/munge/munged.pid" \
  --log-file="$D/log/munged.log" --seed-file="$D/munge/seed" 2>"$D/log/munged.err" ||
  skip "munged did not start: $(head -c 200 "$D/log/munged.err")"

# Two free ports of loopback, found by trying.
free_port() {
  local p
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  return 1
}
ctl_port=$(free_port) || skip "no free port"
d_port=$(free_port) || skip "no free port"
[[ "$ctl_port" != "$d_port" ]] || d_port=$((ctl_port + 1))
host=$(hostname -s)
cpus=$(nproc)
cat > "$D/slurm.conf" <<EOF
ClusterName=bingotest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctl_port
SlurmdPort=$d_port
AuthType=auth/munge
AuthInfo=socket=$D/munge/munge.socket
CryptoType=crypto/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$D/state
SlurmdSpoolDir=$D/spool
SlurmctldPidFile=$D/slurmctld.pid
SlurmdPidFile=$D/slurmd.pid
SlurmctldLogFile=$D/log/slurmctld.log
SlurmdLogFile=$D/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=sims Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF="$D/slurm.conf"
slurmctld -f "$D/slurm.conf" 2>"$D/log/slurmctld.err" || skip "slurmctld did not start: $(head -c 200 "$D/log/slurmctld.err")"
slurmd -f "$D/slurm.conf" 2>"$D/log/slurmd.err" || skip "slurmd did not start: $(head -c 200 "$D/log/slurmd.err")"
ready=0
for _ in $(seq 100); do
  if sinfo -h -o '%t' 2>/dev/null | grep -qE '^(idle|mix|alloc)'; then
    ready=1
    break
  fi
  sleep 0.2
done
[[ $ready -eq 1 ]] || skip "the node did not come up: $(tail -c 300 "$D/log/slurmd.log" 2>/dev/null)"

fail=0
run=(--levels 240 --player-levels 20 --seed 13 --sweep SystemConfig.LevelBallAmount.Value=26:30:2)
export BINGO_RESOURCES="$source_dir/resources"
"$program" "${run[@]}" --no-progress --format json > "$D/run/local.json" || { echo "SlurmSim: the local run failed"; exit 1; }

# The array and its merge job.
if ! "$source_dir/tools/slurm-sim.sh" --shards 8 --out "$D/run/cluster" --bingo-sim "$program" --format json \
  --report "$D/run/cluster/report.html" --wait -- "${run[@]}" > "$D/run/submit.log" 2>&1; then
  echo "SlurmSim: the cluster run failed:"
  cat "$D/run/submit.log" "$D/run/cluster/"*.log 2>/dev/null | tail -20
  exit 1
fi
shards=$(ls "$D/run/cluster"/shard-*.json 2>/dev/null | wc -l)
if [[ "$shards" -ne 8 ]]; then
  echo "SlurmSim: $shards shard files, not 8"
  fail=1
fi
if ! cmp -s "$D/run/local.json" "$D/run/cluster/report.txt"; then
  echo "SlurmSim: the merged report differs from the local run's:"
  diff "$D/run/local.json" "$D/run/cluster/report.txt" | head -20
  fail=1
fi
[[ -s "$D/run/cluster/report.html" ]] || { echo "SlurmSim: no HTML report"; fail=1; }
if [[ -n "$(squeue -h 2>/dev/null)" ]]; then
  echo "SlurmSim: jobs left in the queue"
  fail=1
fi

# The same shard files from GNU parallel.
mkdir -p "$D/run/parallel"
parallel --will-cite "$program ${run[*]} --no-progress --jobs 1 --shard {}/8 > $D/run/parallel/shard-{}.json" ::: 1 2 3 4 5 6 7 8 ||
  { echo "SlurmSim: GNU parallel's shards failed"; fail=1; }
"$program" merge "$D/run/parallel"/shard-{1..8}.json --format json > "$D/run/parallel/report.json" ||
  { echo "SlurmSim: merging GNU parallel's shards failed"; fail=1; }
if ! cmp -s "$D/run/local.json" "$D/run/parallel/report.json"; then
  echo "SlurmSim: GNU parallel's merged report differs from the local run's"
  fail=1
fi
for k in 1 8; do
  cmp -s "$D/run/cluster/shard-$k.json" "$D/run/parallel/shard-$k.json" ||
    { echo "SlurmSim: shard $k differs between Slurm and GNU parallel"; fail=1; }
done
[[ $fail -eq 0 ]] && echo "SlurmSim: 8 shards on Slurm and on GNU parallel merge into the local run's report"
exit $fail
