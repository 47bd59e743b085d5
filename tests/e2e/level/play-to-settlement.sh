#!/usr/bin/env bash
# Plays a level to its settlement headless against a local mox-devserver and prints the
# balances before and after.
# usage: tests/e2e/level/play-to-settlement.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${1:-build/release}
[[ -x "$build/app/bingo" && -x "$build/app/mox-devserver" ]] || { echo "play-to-settlement: build bingo and mox-devserver in $build first" >&2; exit 2; }

secrets=$(tools/make-dev-secret.sh)
work=$(mktemp -d)
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
"$build/app/mox-devserver" --port 0 --secret-file "$secrets" >"$work/address" 2>"$work/server.log" &
server_pid=$!
address=""
for _ in $(seq 1 100); do
  address=$(head -n 1 "$work/address" | grep -oE 'https?://[^ ]+' || true)
  [[ -n "$address" ]] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
  sleep 0.05
done
[[ -n "$address" ]] || { echo "play-to-settlement: mox-devserver did not report its address" >&2; exit 1; }

"$build/app/bingo" --headless --fast --verbose --seed 7 --server "$address" --data-dir "$work/data" \
  --script tests/e2e/level/play-to-settlement.script >"$work/out.log" 2>&1 || { cp "$work/out.log" /tmp/pv-e2e.log 2>/dev/null; tail -40 "$work/out.log" >&2; exit 1; }
grep -E "^(balances|\[info\] script .*(balances|tap-drawn))|balances coin=" "$work/out.log" | grep -v "^\[info\] script" || true
grep -c "tap-drawn [0-9]" "$work/out.log" | sed 's/^/balls tapped: /'
