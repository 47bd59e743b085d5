#!/usr/bin/env bash
# Builds the game and runs it against the local stand-in for the maker's server.
# Installs the Debian packages it needs first. With a display the game opens a window; without
# one it plays the demo script offscreen and writes screenshots, saying where.
# Extra arguments go to the game (see README.md for its options).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
build=${BINGO_RUN_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBINGO_TESTS=OFF -DBINGO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target bingo mox-devserver bingo-sim

# The signing secrets: a private settings file shared by the game and the local server.
secrets=$(tools/make-dev-secret.sh)

# The local server on a free loopback port; its first output line is its address.
mkdir -p out
server_log=out/mox-devserver.log
server_address=$(mktemp)
"$build/app/mox-devserver" --port 0 --secret-file "$secrets" >"$server_address" 2>"$server_log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; rm -f "$server_address"' EXIT
address=""
for _ in $(seq 1 100); do
  address=$(head -n 1 "$server_address" | grep -oE 'https?://[^ ]+' || true)
  [[ -n "$address" ]] && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$server_log" >&2; echo "run: mox-devserver did not start" >&2; exit 1; }
  sleep 0.05
done
[[ -n "$address" ]] || { echo "run: mox-devserver did not report its address" >&2; exit 1; }
echo "run: mox-devserver listening at $address (log: $server_log)"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: opening the game window"
  "$build/app/bingo" --server "$address" "$@"
else
  shots=${BINGO_SCREENSHOT_DIR:-$PWD/out/screenshots}
  mkdir -p "$shots"
  # The demo plays as a new player every time, in its own data folder.
  demo_data=$PWD/out/demo-data
  rm -rf "$demo_data"
  echo "run: no display; playing tools/demo.script offscreen as a new player (data in $demo_data)"
  SDL_AUDIODRIVER=dummy "$build/app/bingo" --fast --server "$address" --data-dir "$demo_data" \
    --screenshot-dir "$shots" --script tools/demo.script "$@"
  echo "run: the demo finished; screenshots are in $shots:"
  ls -1 "$shots"
fi
