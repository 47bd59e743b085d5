#!/usr/bin/env bash
# Builds the game and runs it. Installs the Debian packages it needs first.
# Extra arguments go to the game (see README.md for its options).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
build=${BINGO_RUN_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBINGO_TESTS=OFF -DBINGO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target bingo
exec "$build/app/bingo" --headless --fast "$@"
