#!/usr/bin/env bash
# Builds the game and the local server, starts mox-devserver on a free loopback port with the
# private secrets file (tools/make-dev-secret.sh makes it once), and runs the game against it:
# in a window when there is a display, otherwise offscreen through the demo script
# (tools/demo/demo.txt), writing its screenshots to $BINGO_DEMO_DIR (default ./demo-screenshots).
# Installs the Debian packages it needs first. Extra arguments go to the game (README.md).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=${BINGO_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=${BINGO_RUN_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBINGO_TESTS=OFF -DBINGO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target bingo mox-devserver

secrets=$(tools/make-dev-secret.sh)
work=$(mktemp -d)
"$build/app/mox-devserver" --port 0 --secret-file "$secrets" >"$work/address" 2>"$work/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
url=""
for _ in $(seq 1 100); do
  url=$(head -n 1 "$work/address" 2>/dev/null || true)
  [[ -n "$url" ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$url" ]]; then
  echo "run.sh: mox-devserver did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
echo "run.sh: mox-devserver at $url"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  "$build/app/bingo" --server "$url" "$@"
else
  shots=${BINGO_DEMO_DIR:-$PWD/demo-screenshots}
  mkdir -p "$shots"
  echo "run.sh: no display; playing the offscreen demo"
  "$build/app/bingo" --fast --server "$url" --script tools/demo/demo.txt --screenshot-dir "$shots" "$@"
  echo "run.sh: screenshots written to $shots"
fi
