#!/usr/bin/env bash
# Submits a bingo-sim run to a Slurm cluster: a job array of N shards (`--shard K/N`, each
# task writing OUT/shard-K.json) and a merge job that runs once all of them succeeded
# (afterok) and writes the report of the whole run to OUT/report.txt (and the HTML page with
# --report). The shard files are the same as those of any other batch runner (GNU parallel).
#
# usage: tools/slurm-sim.sh [--shards N] [--out DIR] [--bingo-sim PATH] [--format table|json|csv]
#                           [--report FILE.html] [--wait] [--sbatch "ARGS"] -- BINGO-SIM-ARGS...
#   --shards N     shards in the array (default 8)
#   --out DIR      where the shard files, the logs and the report go (default ./bingo-sim-run-DATE;
#                  must be on a file system every node sees)
#   --bingo-sim P  the program as the nodes reach it (default: the bingo-sim on PATH, else
#                  build/dev/app/bingo-sim of this checkout)
#   --format F     the merged report's format (default table); --report adds the HTML page
#   --wait         wait until the merge job has finished and exit with its status
#   --sbatch ARGS  extra sbatch options for both jobs, e.g. "--partition=sims --time=2:00:00"
# Prints the array's and the merge job's ids.
set -euo pipefail

shards=8
out=""
program=""
format=table
report=""
wait=0
extra=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --shards) shards="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --bingo-sim) program="$2"; shift 2 ;;
    --format) format="$2"; shift 2 ;;
    --report) report="$2"; shift 2 ;;
    --wait) wait=1; shift ;;
    --sbatch) extra="$2"; shift 2 ;;
    --) shift; break ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "slurm-sim: unknown option $1 (the run's own options follow --)" >&2; exit 2 ;;
  esac
done
if ! [[ "$shards" =~ ^[0-9]+$ ]] || [[ "$shards" -lt 1 ]]; then
  echo "slurm-sim: --shards needs a whole number from 1" >&2
  exit 2
fi
case "$format" in table|json|csv) ;; *) echo "slurm-sim: --format is table, json or csv" >&2; exit 2 ;; esac
for a in "$@"; do
  case "$a" in
    --shard|--shard=*|--report|--report=*) echo "slurm-sim: $a is set by this script, not in the run's options" >&2; exit 2 ;;
  esac
done
command -v sbatch >/dev/null || { echo "slurm-sim: sbatch not found (Debian: slurm-client)" >&2; exit 2; }
if [[ -z "$program" ]]; then
  program=$(command -v bingo-sim || true)
  [[ -z "$program" ]] && program="$(cd "$(dirname "$0")/.." && pwd)/build/dev/app/bingo-sim"
fi
[[ -x "$program" ]] || { echo "slurm-sim: $program is not a program" >&2; exit 2; }
program=$(realpath "$program")
[[ -n "$out" ]] || out="$PWD/bingo-sim-run-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$out"
out=$(realpath "$out")

# The job scripts, with every argument quoted for the shell that runs them.
args=$(printf ' %q' "$@")
cat > "$out/shard.sbatch" <<EOF
#!/usr/bin/env bash
#SBATCH --job-name=bingo-sim-shard
#SBATCH --output=$out/shard-%a.log
set -euo pipefail
$(printf '%q' "$program")$args --no-progress --jobs "\${SLURM_CPUS_ON_NODE:-1}" --shard "\${SLURM_ARRAY_TASK_ID}/$shards" > "$out/shard-\${SLURM_ARRAY_TASK_ID}.json.part"
mv "$out/shard-\${SLURM_ARRAY_TASK_ID}.json.part" "$out/shard-\${SLURM_ARRAY_TASK_ID}.json"
EOF
files=""
for k in $(seq 1 "$shards"); do files+=" $(printf '%q' "$out/shard-$k.json")"; done
merge_args="--format $format"
[[ -n "$report" ]] && merge_args+=" --report $(printf '%q' "$(realpath -m "$report")")"
cat > "$out/merge.sbatch" <<EOF
#!/usr/bin/env bash
#SBATCH --job-name=bingo-sim-merge
#SBATCH --output=$out/merge.log
set -euo pipefail
$(printf '%q' "$program") merge$files $merge_args > "$out/report.txt.part"
mv "$out/report.txt.part" "$out/report.txt"
EOF

# shellcheck disable=SC2086 # the extra sbatch options are split as given
array=$(sbatch --parsable $extra --array="1-$shards" "$out/shard.sbatch")
array=${array%%;*}
wait_flag=()
[[ $wait -eq 1 ]] && wait_flag=(--wait)
echo "slurm-sim: shards in job array $array; report in $out/report.txt"
# shellcheck disable=SC2086
merge=$(sbatch --parsable $extra "${wait_flag[@]}" --dependency="afterok:$array" --kill-on-invalid-dep=yes "$out/merge.sbatch") || {
  status=$?
  echo "slurm-sim: the merge job failed (see $out/merge.log and $out/shard-*.log)" >&2
  exit $status
}
echo "slurm-sim: merge job ${merge%%;*}"
