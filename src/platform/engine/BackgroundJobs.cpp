/*
 * Passes jobs between the main thread and the workers. Post puts each job in two lists: queued_
 * feeds whoever runs the work, and posted_ keeps the order in which Pump calls `done`. One mutex
 * guards both lists and the job's flags, and it is released while `work` or `done` runs, so either
 * may post more jobs.
 */
#include "platform/engine/BackgroundJobs.h"

#include <algorithm>
#include <chrono>

namespace sprout {

BackgroundJobs::Mode BackgroundJobs::PlatformMode() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return Mode::Slices;
#else
    return Mode::Thread;
#endif
}

BackgroundJobs::BackgroundJobs(Mode mode, int workers) : mode_(mode) {
    if (mode_ == Mode::Thread)
        for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

BackgroundJobs::~BackgroundJobs() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a worker about to sleep cannot miss it. The joins come after the
        // release, because a busy worker needs the mutex to leave.
        stopping_ = true;
        queued_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

BackgroundJobs::Handle BackgroundJobs::Post(std::function<void()> work, std::function<void()> done) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->done = std::move(done);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(job);
        posted_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void BackgroundJobs::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        Handle job = queued_.front();
        queued_.pop_front();
        // Marked under the same lock as the removal from the queue, so Finish either takes the job
        // itself or waits for it, and the work runs once.
        job->started = true;
        lock.unlock();
        job->work();
        lock.lock();
        job->worked = true;
        finished_.notify_all();
    }
}

bool BackgroundJobs::RunOneQueued() {
    Handle job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queued_.empty()) return false;
        job = queued_.front();
        queued_.pop_front();
        job->started = true;
    }
    job->work();
    std::lock_guard<std::mutex> lock(mutex_);
    job->worked = true;
    return true;
}

void BackgroundJobs::Pump(double budget_ms) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double, std::milli>(budget_ms);
    // Lets each loop run one job even with a budget of 0. Time is checked only between jobs, so a
    // long one can overrun.
    bool first = true;
    if (mode_ == Mode::Slices)
        while ((first || Clock::now() < until) && RunOneQueued()) first = false;
    // The finished jobs' `done` in posting order, within what is left of the budget.
    for (first = true; first || Clock::now() < until; first = false) {
        Handle job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A finished job waits here behind an older one still under way.
            if (posted_.empty() || !posted_.front()->worked) return;
            job = posted_.front();
            posted_.erase(posted_.begin());
            // Marked before `done` runs, so a Finish on this job from inside it returns at once.
            job->completed = true;
        }
        if (job->done) job->done();
    }
}

void BackgroundJobs::Finish(const Handle& job) {
    if (!job) return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (job->completed) return;
        if (!job->started) {
            queued_.erase(std::remove(queued_.begin(), queued_.end(), job), queued_.end());
            job->started = true;
            lock.unlock();
            job->work();
            lock.lock();
            job->worked = true;
        }
        finished_.wait(lock, [&] { return job->worked; });
        // Leaves the list out of turn: this `done` runs ahead of those of older jobs.
        posted_.erase(std::remove(posted_.begin(), posted_.end(), job), posted_.end());
        job->completed = true;
    }
    if (job->done) job->done();
}

size_t BackgroundJobs::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_.size();
}

}  // namespace sprout
