#!/usr/bin/env bash
# SQLite for WebAssembly from Debian's source tree: the amalgamation is generated with the
# host's compiler and tclsh, then compiled with emcc into a static library.
# usage: build-sqlite.sh SOURCE_DIR BUILD_DIR PREFIX   (called by build-deps.sh)
set -euo pipefail
src=$1 build=$2 prefix=$3
rm -rf "$build"; mkdir -p "$build"
cd "$build"
# Host build of the generators only: sqlite3.c and sqlite3.h are plain C once generated.
CC=gcc "$src/configure" --disable-tcl --disable-readline --disable-shared >/dev/null
make sqlite3.c >/dev/null
# One thread (the game uses the store from its main thread only), no extensions loaded at run
# time, no memory statistics lock.
emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_ENABLE_COLUMN_METADATA
emar rcs libsqlite3.a sqlite3.o
mkdir -p "$prefix/lib" "$prefix/include"
cp libsqlite3.a "$prefix/lib/"
cp sqlite3.h "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp sqlite3.h "$prefix/include/"
