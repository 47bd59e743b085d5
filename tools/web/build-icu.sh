#!/usr/bin/env bash
# ICU for WebAssembly from Debian's source package: a host build first (its tools and data
# build steps serve the cross build), then the emscripten build with its data as a separate
# archive, cut down to the items the game's text layout opens (line breaking with the Thai
# dictionary), so the download stays small.
# usage: build-icu.sh SOURCE_DIR BUILD_DIR PREFIX JOBS   (called by build-deps.sh)
set -euo pipefail
src=$1 build=$2 prefix=$3 jobs=$4
icu=$src/source
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# ICU's own config.sub predates emscripten; Debian's autotools-dev copies know it.
cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$icu/"
cp "$icu/config/mh-linux" "$icu/config/mh-unknown"

common=(--disable-tests --disable-samples --disable-extras --disable-icuio --disable-layoutex
  --enable-static --disable-shared)
if [[ ! -f $build/native/.done ]]; then
  rm -rf "$build/native"; mkdir -p "$build/native"
  (cd "$build/native" && CC=gcc CXX=g++ "$icu/configure" "${common[@]}" >/dev/null && make -j"$jobs" >/dev/null)
  touch "$build/native/.done"
fi
if [[ ! -f $build/wasm/.done ]]; then
  rm -rf "$build/wasm"; mkdir -p "$build/wasm"
  (cd "$build/wasm" &&
    CFLAGS=-O2 CXXFLAGS=-O2 emconfigure "$icu/configure" --host=wasm32-unknown-emscripten \
      --with-cross-build="$build/native" "${common[@]}" --disable-tools --with-data-packaging=archive \
      --prefix="$prefix" >/dev/null &&
    emmake make -j"$jobs" >/dev/null && emmake make install >/dev/null)
  touch "$build/wasm/.done"
fi

# The data archive: only the listed items (tools/web/icu-data.txt).
icupkg=$build/native/bin/icupkg
full=$(ls "$icu"/data/in/icudt*l.dat)
name=$(basename "$full")
"$icupkg" -l "$full" | sort > "$build/all-items.txt"
sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/icu-data.txt" | sort > "$build/keep-items.txt"
missing=$(comm -13 "$build/all-items.txt" "$build/keep-items.txt")
[[ -z $missing ]] || { echo "build-icu: not in $name: $missing" >&2; exit 1; }
comm -23 "$build/all-items.txt" "$build/keep-items.txt" > "$build/drop-items.txt"
mkdir -p "$prefix/share/bingo"
# The root bundle names every break rule and dictionary; only the listed ones are opened.
"$icupkg" --ignore-deps -r "$build/drop-items.txt" "$full" "$prefix/share/bingo/$name"
echo "build-icu: $(wc -l < "$build/keep-items.txt") data items, $(du -k "$prefix/share/bingo/$name" | cut -f1) KiB"
