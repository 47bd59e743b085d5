#!/usr/bin/env bash
# Builds the game for the browser: the WebAssembly libraries (tools/web/build-deps.sh, cached
# outside the checkout), then the game with emcmake into build/web, then the served folder
# build/web/page: the page, bingo.js/.wasm/.data, their gzip copies and the automation
# scripts. Prints the folder. The desktop build is not touched.
# usage: tools/web/build.sh     env: BINGO_WEB_JOBS (default: the cores, at most 6)
set -euo pipefail
cd "$(dirname "$0")/../.."
export PATH=/usr/bin:/bin:$PATH
export NODE_PATH=/usr/share/nodejs
jobs=${BINGO_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
# BINGO_WEB_DEPS names a prefix already built (skips the check of the cache).
prefix=${BINGO_WEB_DEPS:-$(tools/web/build-deps.sh | tail -n 1)}
build=${BINGO_WEB_BUILD_DIR:-build/web}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBINGO_WEB_DEPS="$prefix" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target bingo >&2
page=$build/page
rm -rf "$page"; mkdir -p "$page/scripts"
cp tools/web/page/index.html tools/web/page/page.js "$page/"
cp "$build/app/bingo.js" "$build/app/bingo.wasm" "$build/app/bingo.data" "$page/"
cp tools/demo.script tests/web/*.script bench/web/*.script "$page/scripts/"
# Compressed once here; the server sends these to browsers that take gzip.
for f in "$page"/*.html "$page"/*.js "$page"/bingo.wasm "$page"/bingo.data; do gzip -9 -k -n "$f"; done
echo "$page"
