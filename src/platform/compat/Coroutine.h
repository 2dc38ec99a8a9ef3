#pragma once
// The coroutine library under one name, sprout::coro, for both toolchains: the C++20 header
// natively, and the Coroutines TS header where the standard library predates it (the libc++ 14
// that emscripten's WebAssembly build uses, whose compiler looks the TS names up).
#if __has_include(<coroutine>)
#include <coroutine>
namespace sprout::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace sprout::coro
#else
#include <experimental/coroutine>
namespace sprout::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sprout::coro
#endif
