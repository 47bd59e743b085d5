/* Build settings for libmd's md5.c in the browser build: WebAssembly is little-endian and
   needs nothing else from libmd's configure. */
