#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/compat/Coroutine.h"

// Handing control from one coroutine to the next (symmetric transfer) compiles to tail calls,
// which WebAssembly as the page targets it lacks: there a nested sequence is started and its
// parent resumed by ordinary calls, as deep as sequences nest, never deeper.
#if defined(__EMSCRIPTEN__)
#define SPROUT_SEQUENCE_TAIL_CALLS 0
#else
#define SPROUT_SEQUENCE_TAIL_CALLS 1
#endif

namespace sprout {

class Component;

// A timed sequence: a C++20 coroutine owned by a component.
//
//   Sequence Widget::Show() {
//       co_await Wait(0.3f);      // game time
//       co_await NextFrame();
//       co_await Other();         // nested sequence, run to its end
//   }
//
// Start one with Component::StartSequence. It ends by itself at co_return, or is destroyed
// (with every nested frame) when its object is hidden or destroyed. A Sequence that is never
// started or awaited is simply dropped.
class Sequence {
  public:
    struct promise_type {
        coro::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
#if SPROUT_SEQUENCE_TAIL_CALLS
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
#else
        bool starting = false;  // being run from its parent's await_suspend, which goes on itself
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // Nothing may touch this frame after the resume: the parent destroys it.
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                if (c && !h.promise().starting) c.resume();
            }
            void await_resume() noexcept {}
        };
#endif
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    coro::coroutine_handle<promise_type> Handle() const { return handle_; }

    // Awaiting a sequence runs it nested, to its end.
    bool await_ready() const noexcept { return Done(); }
#if SPROUT_SEQUENCE_TAIL_CALLS
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
#else
    // Runs the nested sequence until it first waits; false (the parent goes straight on) when
    // it ended without waiting. Later, its end resumes the parent from its final suspension.
    bool await_suspend(coro::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        handle_.promise().starting = true;
        handle_.resume();
        if (handle_.done()) return false;
        handle_.promise().starting = false;
        return true;
    }
#endif
    void await_resume() const noexcept {}

  private:
    coro::coroutine_handle<promise_type> handle_;
};

// Identifies a started sequence, for StopSequence.
using SequenceId = uint64_t;

namespace detail {
enum class WaitKind { None, GameTime, RealTime, Frame, EndOfFrame, Until };
// Called by the awaiters below: parks the innermost frame of the running sequence.
void ParkCurrent(coro::coroutine_handle<> h, WaitKind kind, double value, std::function<bool()> pred = {});
}  // namespace detail

// Wait `seconds` of game time (scaled by Time::timeScale).
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const {
        detail::ParkCurrent(h, detail::WaitKind::GameTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Wait `seconds` of real time, unaffected by the time scale.
struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const {
        detail::ParkCurrent(h, detail::WaitKind::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Resume on the next frame, after the components' updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::ParkCurrent(h, detail::WaitKind::Frame, 0); }
    void await_resume() const noexcept {}
};

// Resume at the end of this frame, after drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const { detail::ParkCurrent(h, detail::WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Resume on the first frame (checked after updates) where `pred` holds.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred(); }
    void await_suspend(coro::coroutine_handle<> h) const { detail::ParkCurrent(h, detail::WaitKind::Until, 0, pred); }
    void await_resume() const noexcept {}
};

}  // namespace sprout
