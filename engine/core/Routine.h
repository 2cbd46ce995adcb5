#pragma once

#include "engine/core/Recycler.h"
#include "engine/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

// A coroutine that waits in game time. Write it as a function returning
// Routine that uses co_await WaitForSeconds(t), co_await NextFrame() or
// co_await on another Routine, and start it with Behaviour::StartCoroutine.
// Its body runs at once up to the first wait, as the caller expects.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0.0;       // game time at which a seconds wait ends
        int64_t resumeFrame = 0;     // frame from which a frame wait ends
        coro::coroutine_handle<promise_type> child;  // a routine being awaited

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from the recycler: routines start and end all through
        // a battle.
        static void* operator new(std::size_t size) { return Recycler::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { Recycler::Free(p, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !_h || _h.done(); }
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine waits until it has ended.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Handle parent) noexcept { parent.promise().child = _h; }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

// Waits this many seconds of game time (scaled by the time scale).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine
