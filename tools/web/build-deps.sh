#!/usr/bin/env bash
# Builds the C and C++ libraries the browser build of the game links, for WebAssembly, from
# Debian's own source packages (apt-get source) with Debian's emscripten. Everything goes into a
# cache outside the checkout, in a folder keyed by the source package versions and this recipe's
# revision, so a second run with nothing changed takes seconds.
#
# usage: tools/web/build-deps.sh            builds what is missing, prints the prefix
#        tools/web/build-deps.sh --print    prints the prefix the current versions map to
# env:   XDG_CACHE_HOME (default ~/.cache), BINGO_WEB_JOBS (default: the cores, at most 6)
set -euo pipefail

# Debian's python3 and node first: emscripten's tools need Debian's acorn and node version.
export PATH=/usr/bin:/bin:$PATH
export NODE_PATH=/usr/share/nodejs

recipe=1   # bump when a build step below changes what it produces
jobs=${BINGO_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
root=${XDG_CACHE_HOME:-$HOME/.cache}/bingo/web-deps
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Source packages, in build order.
sources=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer sqlite3 fmtlib libmd icu)

log() { echo "web-deps: $*" >&2; }

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi

# apt-get source needs a deb-src entry: add one beside the machine's Debian list for this run.
srclist=/etc/apt/sources.list.d/bingo-web-deb-src.sources
added_srclist=0
cleanup() {
  if [[ $added_srclist -eq 1 ]]; then $sudo rm -f "$srclist"; fi
}
trap cleanup EXIT

ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/ &&
    apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:'; then return; fi
  local base=/etc/apt/sources.list.d/debian.sources
  if [[ -f $base ]]; then
    sed 's/^Types:.*/Types: deb-src/' "$base" | $sudo tee "$srclist" >/dev/null
  elif [[ -f /etc/apt/sources.list ]]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee "${srclist%.sources}.list" >/dev/null
    srclist=${srclist%.sources}.list
  else
    log "no Debian source list found to add a deb-src entry beside"; exit 1
  fi
  added_srclist=1
  $sudo apt-get update -q >&2
}

# The version apt-get source would fetch: the candidate, as named by its .dsc file.
src_version() {
  apt-get source --print-uris -q "$1" 2>/dev/null | awk '/\.dsc/ {gsub("\047", "", $2); sub("\\.dsc$", "", $2); print $2; exit}'
}

# One run at a time on the machine: the deb-src entry is shared, and so may the cache be.
exec 9>/tmp/bingo-web-deps.lock
flock -w 7200 9 || { log "another build-deps.sh run holds /tmp/bingo-web-deps.lock"; exit 1; }

ensure_deb_src
key_text="recipe=$recipe"
for s in "${sources[@]}"; do
  v=$(src_version "$s")
  [[ -n $v ]] || { log "no source package $s"; exit 1; }
  key_text+=" $s=$v"
done
key=$(echo "$key_text" | sha256sum | cut -c1-16)
top=$root/$key
prefix=$top/prefix
if [[ "${1:-}" == "--print" ]]; then echo "$prefix"; exit 0; fi
if [[ -f $top/complete ]]; then echo "$prefix"; exit 0; fi

command -v emcmake >/dev/null || { log "emscripten is missing: tools/install-deps.sh web"; exit 1; }
mkdir -p "$top/src" "$top/build" "$prefix"
echo "$key_text" > "$top/versions.txt"
log "building into $top ($key_text)"

# fetch NAME: unpacks the Debian source (with Debian's patches applied) once; echoes its folder.
fetch() {
  local name=$1 dir
  dir=$(find "$top/src/$name" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1)
  if [[ -z $dir ]]; then
    rm -rf "$top/src/$name"; mkdir -p "$top/src/$name"
    (cd "$top/src/$name" && apt-get source -q "$name" >&2)
    dir=$(find "$top/src/$name" -mindepth 1 -maxdepth 1 -type d | head -n1)
  fi
  [[ -n $dir ]] || { log "apt-get source $name gave no source tree"; exit 1; }
  echo "$dir"
}

done_mark() { [[ -f $top/build/$1.done ]]; }
mark_done() { touch "$top/build/$1.done"; log "$1 built"; }

common_cmake=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_INSTALL_PREFIX=$prefix" "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_FIND_ROOT_PATH=$prefix"
  -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2)
zlib_paths=("-DZLIB_LIBRARY=$prefix/lib/libz.a" "-DZLIB_INCLUDE_DIR=$prefix/include")

cmake_build() {  # cmake_build NAME SRC_DIR cmake-args...
  local name=$1 src=$2; shift 2
  local b=$top/build/$name
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" "${common_cmake[@]}" "$@" >&2
  cmake --build "$b" -j"$jobs" >&2
  cmake --install "$b" >&2
}

if ! done_mark zlib; then
  s=$(fetch zlib) || exit 1
  (cd "$s" && make distclean >/dev/null 2>&1 || true
   cd "$s" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" >&2 && emmake make -j"$jobs" libz.a >&2 && emmake make install >&2)
  mark_done zlib
fi
if ! done_mark libpng; then
  s=$(fetch libpng1.6) || exit 1
  cmake_build libpng "$s" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${zlib_paths[@]}"
  mark_done libpng
fi
if ! done_mark freetype; then
  s=$(fetch freetype) || exit 1
  cmake_build freetype "$s" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${zlib_paths[@]}"
  mark_done freetype
fi
if ! done_mark harfbuzz; then
  s=$(fetch harfbuzz) || exit 1
  cmake_build harfbuzz "$s" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF
  mark_done harfbuzz
fi
if ! done_mark sdl2; then
  s=$(fetch libsdl2) || exit 1
  cmake_build sdl2 "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  mark_done sdl2
fi
sdl_dir=("-DSDL2_DIR=$prefix/lib/cmake/SDL2")
if ! done_mark sdl2-image; then
  s=$(fetch libsdl2-image) || exit 1
  cmake_build sdl2-image "$s" "${sdl_dir[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BACKEND_STB=OFF "${zlib_paths[@]}" \
    "-DPNG_LIBRARY=$prefix/lib/libpng16.a" "-DPNG_PNG_INCLUDE_DIR=$prefix/include"
  mark_done sdl2-image
fi
if ! done_mark sdl2-ttf; then
  s=$(fetch libsdl2-ttf) || exit 1
  cmake_build sdl2-ttf "$s" "${sdl_dir[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    "${zlib_paths[@]}"
  mark_done sdl2-ttf
fi
if ! done_mark sdl2-mixer; then
  s=$(fetch libsdl2-mixer) || exit 1
  cmake_build sdl2-mixer "$s" "${sdl_dir[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
  mark_done sdl2-mixer
fi
if ! done_mark sqlite3; then
  s=$(fetch sqlite3) || exit 1
  "$here/build-sqlite.sh" "$s" "$top/build/sqlite3" "$prefix" >&2
  mark_done sqlite3
fi
if ! done_mark fmt; then
  s=$(fetch fmtlib) || exit 1
  cmake_build fmt "$s" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_FUZZ=OFF
  mark_done fmt
fi
if ! done_mark md5; then
  # The signing digest: libmd's MD5 alone (the browser build has no OpenSSL).
  s=$(fetch libmd) || exit 1
  mkdir -p "$top/build/md5" "$prefix/include/bingo-md5"
  emcc -O2 -c "$s/src/md5.c" -I"$s/include" -I"$here/md5-config" -o "$top/build/md5/md5.o"
  emar rcs "$prefix/lib/libmd5.a" "$top/build/md5/md5.o"
  cp "$s/include/md5.h" "$prefix/include/bingo-md5/md5.h"
  mark_done md5
fi
if ! done_mark icu; then
  s=$(fetch icu) || exit 1
  "$here/build-icu.sh" "$s" "$top/build/icu" "$prefix" "$jobs" >&2
  mark_done icu
fi
# Header-only libraries: Debian's installed headers serve every target.
mkdir -p "$prefix/include"
for h in nlohmann tweeny CLI; do
  [[ -d /usr/include/$h ]] || { log "missing /usr/include/$h (tools/install-deps.sh)"; exit 1; }
  rm -rf "${prefix:?}/include/$h"; cp -r "/usr/include/$h" "$prefix/include/$h"
done
touch "$top/complete"
log "done"
echo "$prefix"
