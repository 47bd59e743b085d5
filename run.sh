#!/usr/bin/env bash
# Builds the game and runs it against the local stand-in for the maker's server.
# Installs the Debian packages it needs first. With a display the game opens a window; without
# one it plays the demo script offscreen and writes screenshots, saying where.
# Extra arguments go to the game (see README.md for its options).
#
# ./run.sh --web [--host ADDRESS]: builds the browser version instead (tools/web/build.sh),
# serves it with mox-devserver on loopback and prints the address to open. --host with an
# address of this machine on its network lets a phone on that network open it (a warning
# says what that exposes); never the default.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
build=${BINGO_RUN_BUILD_DIR:-build/release}

if [[ "${1:-}" == "--web" ]]; then
  shift
  host=127.0.0.1
  if [[ "${1:-}" == "--host" ]]; then
    [[ $# -ge 2 ]] || { echo "run: --host needs an address" >&2; exit 2; }
    host=$2
    shift 2
  fi
  [[ $# -eq 0 ]] || { echo "run: --web takes only --host ADDRESS" >&2; exit 2; }
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBINGO_TESTS=OFF -DBINGO_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$jobs" --target mox-devserver
  echo "run: building the browser version (the first build of its libraries takes a while; see README.md)"
  page=$(tools/web/build.sh | tail -n 1)
  secrets=$(tools/make-dev-secret.sh)
  network=()
  case "$host" in
    127.0.0.1 | localhost | ::1) ;;
    *) network=(--allow-network) ;;
  esac
  echo "run: serving $page; open the page address below in a browser (Ctrl+C stops the server)"
  exec "$build/app/mox-devserver" --host "$host" --port "${BINGO_WEB_PORT:-8787}" --secret-file "$secrets" \
    --web "$page" "${network[@]}"
fi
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
