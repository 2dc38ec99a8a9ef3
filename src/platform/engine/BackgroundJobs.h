#pragma once
// Work done off the frame. A job is two halves: `work`, which runs away from the main thread and
// touches nothing the main thread uses (it fills the job's own fields), and `done`, which runs
// on the main thread in Pump once the work is over, in posting order. Where the platform has
// threads, worker threads (one or a few) take the work halves oldest first, side by side; where
// it has none (a browser build without pthreads), Pump runs them on the main thread a few at a
// time within its budget, so the caller never asks which it is. Used by the SDL back end to
// rasterise art ahead of the frame that shows it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sprout {

class BackgroundJobs {
  public:
    struct Job;
    using Handle = std::shared_ptr<Job>;

    // Where the work halves run: a worker thread, or slices of Pump on the main thread.
    enum class Mode { Thread, Slices };
    // This platform's: Slices in a browser build without pthreads, else Thread.
    static Mode PlatformMode();

    // `workers`: the threads of Mode::Thread (at least one); Slices has none.
    explicit BackgroundJobs(Mode mode = PlatformMode(), int workers = 1);
    // Waits for the work under way; work not started is dropped with its `done`.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    // Queues a job; its `done` runs in a later Pump (or Finish) on the main thread.
    Handle Post(std::function<void()> work, std::function<void()> done);

    // Main thread, once a frame: runs the `done` of finished jobs in posting order (up to the
    // oldest whose work is still under way) while the budget lasts (at least one). Without
    // threads, also runs queued work halves within the budget.
    void Pump(double budget_ms);

    // Main thread: the job's work done now (here, if no thread has taken it yet; else waited
    // for) and its `done` run; nothing when it was finished before.
    void Finish(const Handle& job);

    // Jobs queued or finished and waiting for their `done`.
    size_t Pending() const;

  private:
    void WorkerLoop();
    bool RunOneQueued();  // main thread without threads: runs the oldest queued work half

    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Handle> queued_;   // work not started
    std::vector<Handle> posted_;  // every job whose `done` has not run, in posting order
    const Mode mode_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

struct BackgroundJobs::Job {
    std::function<void()> work, done;
    bool started = false, worked = false, completed = false;  // guarded by the owner's mutex
};

}  // namespace sprout
