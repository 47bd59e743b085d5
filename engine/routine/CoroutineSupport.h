// The C++20 coroutine library names the routines use. The browser build's standard library
// (emscripten 3.1.6's libc++ 14) still ships them as <experimental/coroutine>, where its
// compiler looks for them; there they are made visible under their standard names.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
