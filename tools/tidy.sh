#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the sources of the libraries and programs
# (engine, framework, sdk, scratch, game, sim, app) of a configured build, in parallel, and
# fails when it reports anything. A file whose preprocessed text, compile command and
# .clang-tidy are unchanged since it last passed is not checked again (the passes are kept in
# BUILD/tidy-passed), so a run after a small change checks only what the change reaches.
# usage: tools/tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/tidy.sh BUILD_DIR [JOBS]}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
command -v clang-tidy >/dev/null || { echo "tidy: clang-tidy is not installed (tools/install-deps.sh)" >&2; exit 2; }
[[ -f "$build/compile_commands.json" ]] || { echo "tidy: $build/compile_commands.json is missing (configure first)" >&2; exit 2; }
passed="$build/tidy-passed"
mkdir -p "$passed"
root=$PWD
list=$(mktemp)
trap 'rm -f "$list"' EXIT
# One line per source: the file, then its compile command with the output replaced by -E.
python3 - "$build/compile_commands.json" "$root" >"$list" <<'PY'
import json, shlex, sys
entries = json.load(open(sys.argv[1]))
root = sys.argv[2].rstrip('/') + '/'
seen = set()
for e in entries:
    f = e['file']
    rel = f[len(root):] if f.startswith(root) else None
    if not rel or rel.split('/')[0] not in ('engine', 'framework', 'sdk', 'scratch', 'game', 'sim', 'app') or rel in seen:
        continue
    seen.add(rel)
    args = shlex.split(e['command']) if 'command' in e else e['arguments']
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ('-o', '-c'):
            skip = a == '-o'
            continue
        out.append(a)
    print(rel + '\t' + e['directory'] + '\t' + shlex.join(out + ['-E', '-P']))
PY
config_hash=$(sha256sum .clang-tidy | cut -c1-64)
check_one() {  # one line of the list
  local rel dir cmd key
  IFS=$'\t' read -r rel dir cmd <<<"$1"
  key=$( { echo "$config_hash $cmd"; (cd "$dir" && eval "$cmd" 2>/dev/null); } | sha256sum | cut -c1-64)
  [[ -f "$passed/$key" ]] && return 0
  local out
  if out=$(clang-tidy -p "$build" --quiet --warnings-as-errors='*' --extra-arg=-Wno-unknown-warning-option "$root/$rel" 2>/dev/null) && [[ "$out" != *"warning:"* && "$out" != *"error:"* ]]; then
    : >"$passed/$key"
  else
    printf '%s\n' "$out"
    echo "tidy: $rel has findings" >&2
    return 1
  fi
}
export -f check_one
export build root passed config_hash
count=$(wc -l <"$list")
if ! tr '\n' '\0' <"$list" | xargs -0 -P "$jobs" -I{} bash -c 'check_one "$1"' _ {}; then
  echo "tidy: clang-tidy found problems (see above)" >&2
  exit 1
fi
echo "tidy: $count files clean"
