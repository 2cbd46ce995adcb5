#pragma once

// The coroutine support library under one name, engine::coro. GCC's and
// recent libc++'s <coroutine> have it in std; the libc++ that comes with
// Debian's emscripten (the browser build) has it only as
// <experimental/coroutine>, in std::experimental, which its clang also looks
// in. Routines spell coro::coroutine_handle and build on both.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
