#!/usr/bin/env bash
# Starts a one-node Slurm cluster of this machine's own (munged, slurmctld and
# slurmd in a temporary folder, on free ports), runs a sharded plan through
# scripts/sim-slurm, and checks the merged report is byte for byte the one a
# single run of the plan writes; then that a failed shard cancels the merge and
# --wait says so. Stops every daemon it started, by pid, however it ends.
# Exits 77 (skipped) when Slurm cannot run here: its packages missing, or
# neither root nor sudo.
# Arguments: the built pourfall-sim, and a folder kept between runs (where the
# last run's cluster is recorded, so a run killed half-way is cleaned up by the next).
set -euo pipefail
sim=$1
keep=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)

skip() {
  echo "skipped: $*"
  exit 77
}
for c in munged munge slurmctld slurmd sbatch scontrol sinfo; do
  command -v "$c" >/dev/null || skip "no $c (scripts/bootstrap installs slurmctld slurmd slurm-client munge)"
done
# Made before any sudo, so the build tree stays its owner's to delete.
mkdir -p "$keep"
if [ "$(id -u)" -ne 0 ]; then
  # The daemons run as root; so does this test, to own and stop them.
  sudo -n true 2>/dev/null || skip "Slurm's daemons need root, and sudo asks for a password"
  exec sudo -n "$0" "$@"
fi

# Bounded waits: poll COMMAND every 0.2 s for at most SECONDS.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 5))
  until "$@"; do
    ((--tries > 0)) || {
      echo "FAIL: $what not within $seconds s" >&2
      return 1
    }
    sleep 0.2
  done
}

# Stops the daemons of the run that wrote $1/pids, those still running.
stop_cluster() {
  local folder=$1 f pid files pids=()
  [ -f "$folder/pids" ] || return 0
  read -r -a files <"$folder/pids"
  for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    pid=$(cat "$f")
    # The pid is ours only while its command line names our folder.
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$folder"; then
      kill "$pid" 2>/dev/null || true
      pids+=("$pid")
    fi
  done
  for pid in "${pids[@]}"; do
    wait_for 10 "pid $pid to stop" bash -c "! kill -0 $pid 2>/dev/null" || kill -9 "$pid" 2>/dev/null || true
  done
}

if [ -f "$keep/last-cluster" ]; then
  old=$(cat "$keep/last-cluster")
  case $old in /tmp/pourfall-slurm.*) stop_cluster "$old" && rm -rf "$old" ;; esac
fi
t=$(mktemp -d /tmp/pourfall-slurm.XXXXXX)
echo "$t" >"$keep/last-cluster"
chmod 0755 "$t"
echo "$t/slurmd.pid $t/slurmctld.pid $t/munge/munged.pid" >"$t/pids"
finish() {
  local rc=$?
  if [ $rc -ne 0 ]; then
    for log in "$t"/*.log "$t"/munge/*.log "$t"/shared*/logs/*.log; do
      [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
    done
  fi
  if [ -S "$t/munge/socket" ]; then timeout 10 scancel --quiet --user=root 2>/dev/null || true; fi
  stop_cluster "$t"
  [ $rc -ne 0 ] || rm -rf "$t"
  [ $rc -eq 0 ] || echo "kept for a look: $t"
  exit $rc
}
trap finish EXIT
trap 'exit 1' INT TERM

# Munge: the key 0400 and the socket's folder 0755, or munged refuses them.
mkdir -m 0755 "$t/munge"
head -c 1024 /dev/urandom >"$t/munge/key"
chmod 0400 "$t/munge/key"
munged --socket="$t/munge/socket" --key-file="$t/munge/key" --log-file="$t/munge/munged.log" \
  --pid-file="$t/munge/munged.pid" --seed-file="$t/munge/seed"
wait_for 10 "munged to answer" bash -c "munge -n -S '$t/munge/socket' | unmunge -S '$t/munge/socket' >/dev/null 2>&1"

free_port() {
  local p
  for ((p = 20000 + RANDOM % 20000; ; p++)); do
    # Nothing listening there, and not the port just taken.
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && [ "$p" != "${1:-}" ]; then
      echo "$p"
      return
    fi
  done
}
ctld_port=$(free_port)
slurmd_port=$(free_port "$ctld_port")
cpus=$(nproc)
((cpus <= 4)) || cpus=4 # more than the machine has and the node never becomes idle
mkdir "$t/ctld" "$t/slurmd"
export SLURM_CONF=$t/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=pourfall-test
SlurmctldHost=localhost
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$t/munge/socket
StateSaveLocation=$t/ctld
SlurmdSpoolDir=$t/slurmd
SlurmctldPidFile=$t/slurmctld.pid
SlurmdPidFile=$t/slurmd.pid
SlurmctldLogFile=$t/slurmctld.log
SlurmdLogFile=$t/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
SchedulerParameters=sched_interval=1
ReturnToService=2
NodeName=pourfall-node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=pourfall-node Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -c -f "$SLURM_CONF"
slurmd -N pourfall-node -f "$SLURM_CONF"
wait_for 30 "the node to be idle" bash -c "sinfo -h -N -o %T 2>/dev/null | grep -qx idle"

plan=(--levels 1-3 --strategy random,greedy --attempts 3 --seed 7)
"$sim" "${plan[@]}" --out "$t/one" >/dev/null 2>&1

echo "== four shards and their merge"
timeout 60 "$repo/scripts/sim-slurm" --dir "$t/shared" --shards 4 --sim "$sim" --wait --timeout 50 -- "${plan[@]}"
for i in 1 2 3 4; do
  [ -s "$t/shared/shards/$i/attempts.csv" ] || {
    echo "FAIL: shard $i wrote no attempts"
    exit 1
  }
done
sha256sum "$t/shared/report/report.json" "$t/one/report.json"
cmp "$t/shared/report/report.json" "$t/one/report.json" || {
  echo "FAIL: the merged report differs from the one-machine run's"
  exit 1
}

echo "== a failed shard"
# Shard 2 of 4 fails; the others run the real sim.
cat >"$t/failing-sim" <<EOF
#!/usr/bin/env bash
case " \$* " in *" --shard 2/4 "*) echo "shard 2 fails on purpose" >&2; exit 4 ;; esac
exec "$sim" "\$@"
EOF
chmod +x "$t/failing-sim"
rc=0
timeout 60 "$repo/scripts/sim-slurm" --dir "$t/shared-failing" --shards 4 --sim "$t/failing-sim" --wait --timeout 50 \
  -- "${plan[@]}" 2>"$t/failing.err" || rc=$?
cat "$t/failing.err"
if [ $rc -ne 1 ] || ! grep -q 'ended CANCELLED' "$t/failing.err" || ! grep -q 'shard 2: FAILED' "$t/failing.err"; then
  echo "FAIL: --wait gave $rc; wanted 1, the merge cancelled and shard 2 named as failed"
  exit 1
fi
[ ! -e "$t/shared-failing/report" ] || {
  echo "FAIL: a report was merged without shard 2"
  exit 1
}
echo "ok"
