/*
 * Runs queued work on one thread, started when first needed: Push appends under lock_, Run takes
 * the front piece and executes it unlocked, and changed_ wakes both Run and Wait.
 */
#include "platform/services/WriteBehind.h"

#include <atomic>

namespace sprout {
namespace {
std::atomic<bool>& EnabledFlag() {
    static std::atomic<bool> on = false;
    return on;
}
}  // namespace

void WriteBehind::SetEnabled(bool on) { EnabledFlag() = on; }
bool WriteBehind::Enabled() { return EnabledFlag(); }

WriteBehind::~WriteBehind() {
    {
        std::lock_guard hold(lock_);
        stop_ = true;
    }
    changed_.notify_all();
    // Run returns only once the queue is empty, so this join also waits for work still queued.
    if (thread_.joinable()) thread_.join();
}

void WriteBehind::Push(std::function<void()> work) {
#ifdef __EMSCRIPTEN__
    work();
#else
    {
        std::lock_guard hold(lock_);
        queue_.push_back(std::move(work));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
#endif
}

void WriteBehind::Wait() {
    std::unique_lock hold(lock_);
    // An empty queue is not enough: the piece taken last may still be running.
    changed_.wait(hold, [this] { return queue_.empty() && !working_; });
}

void WriteBehind::Run() {
    std::unique_lock hold(lock_);
    for (;;) {
        changed_.wait(hold, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopped, and nothing is left
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        working_ = true;
        // Unlocked so that Push can queue more during slow work.
        hold.unlock();
        work();
        hold.lock();
        working_ = false;
        changed_.notify_all();
    }
}

}  // namespace sprout
