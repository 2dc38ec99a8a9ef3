#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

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
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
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
    std::coroutine_handle<promise_type> Handle() const { return handle_; }

    // Awaiting a sequence runs it nested, to its end.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

  private:
    std::coroutine_handle<promise_type> handle_;
};

// Identifies a started sequence, for StopSequence.
using SequenceId = uint64_t;

namespace detail {
enum class WaitKind { None, GameTime, RealTime, Frame, EndOfFrame, Until };
// Called by the awaiters below: parks the innermost frame of the running sequence.
void ParkCurrent(std::coroutine_handle<> h, WaitKind kind, double value, std::function<bool()> pred = {});
}  // namespace detail

// Wait `seconds` of game time (scaled by Time::timeScale).
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::ParkCurrent(h, detail::WaitKind::GameTime, seconds); }
    void await_resume() const noexcept {}
};

// Wait `seconds` of real time, unaffected by the time scale.
struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::ParkCurrent(h, detail::WaitKind::RealTime, seconds); }
    void await_resume() const noexcept {}
};

// Resume on the next frame, after the components' updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::ParkCurrent(h, detail::WaitKind::Frame, 0); }
    void await_resume() const noexcept {}
};

// Resume at the end of this frame, after drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { detail::ParkCurrent(h, detail::WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

// Resume on the first frame (checked after updates) where `pred` holds.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred(); }
    void await_suspend(std::coroutine_handle<> h) const { detail::ParkCurrent(h, detail::WaitKind::Until, 0, pred); }
    void await_resume() const noexcept {}
};

}  // namespace sprout
