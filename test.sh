#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (warnings are errors),
# runs every test, then clang-tidy over the sources (tools/tidy.sh).
# Installs the Debian packages it needs first (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
build=${BINGO_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBINGO_SANITIZE=ON -DBINGO_BENCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" -j"$jobs" --output-on-failure --timeout 600
# clang-tidy with the committed .clang-tidy over the sources; a file that passed and has not
# changed since is not checked again. BINGO_TIDY=off skips it.
if [[ "${BINGO_TIDY:-on}" != off ]]; then
  tools/tidy.sh "$build" "$jobs"
fi
