// Background jobs in both of their modes (one worker thread or several side by side; slices of
// Pump on the main thread, as a browser build without threads runs them): every job's work is
// done once and its completion runs once, on the main thread, in posting order; Finish brings one
// job forward; jobs left at the end are dropped, not run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/engine/BackgroundJobs.h"

namespace sprout {
namespace {

using Mode = BackgroundJobs::Mode;

struct Setup {
    Mode mode;
    int workers;
};

class BackgroundJobsTest : public ::testing::TestWithParam<Setup> {};

TEST_P(BackgroundJobsTest, EveryJobWorksOnceAndCompletesOnTheMainThreadInOrder) {
    BackgroundJobs jobs(GetParam().mode, GetParam().workers);
    const auto main = std::this_thread::get_id();
    constexpr int kJobs = 40;
    std::vector<int> results(kJobs, 0), completed;
    std::atomic<int> off_main{0};
    for (int i = 0; i < kJobs; ++i)
        jobs.Post(
            [&results, &off_main, main, i] {
                if (std::this_thread::get_id() != main) ++off_main;
                // Later jobs finish sooner, so side-by-side workers end them out of order.
                std::this_thread::sleep_for(std::chrono::microseconds(50 * (kJobs - i)));
                results[i] += i * i;
            },
            [&completed, &results, main, i] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                EXPECT_EQ(results[i], i * i) << "completed before its work";
                completed.push_back(i);
            });
    // A middle job brought forward: done now, and not again later.
    int forward_work = 0;
    BackgroundJobs::Handle forward =
        jobs.Post([&forward_work] { forward_work += 1000; }, [&completed] { completed.push_back(-1); });
    jobs.Finish(forward);
    EXPECT_EQ(completed.back(), -1);
    EXPECT_EQ(forward_work, 1000);
    jobs.Finish(forward);

    for (int frame = 0; frame < 10000 && jobs.Pending() > 0; ++frame) {
        jobs.Pump(0.5);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_EQ(jobs.Pending(), 0u);
    EXPECT_EQ(std::count(completed.begin(), completed.end(), -1), 1);
    std::erase(completed, -1);
    std::vector<int> in_order(kJobs);
    for (int i = 0; i < kJobs; ++i) in_order[i] = i;
    EXPECT_EQ(completed, in_order);
    EXPECT_EQ(forward_work, 1000);
    EXPECT_EQ(off_main.load() > 0, GetParam().mode == Mode::Thread);
}

TEST_P(BackgroundJobsTest, JobsLeftAtTheEndAreDroppedWithoutTheirCompletion) {
    std::atomic<int> worked{0};
    int completed = 0;
    {
        BackgroundJobs jobs(GetParam().mode, GetParam().workers);
        for (int i = 0; i < 200; ++i)
            jobs.Post(
                [&worked] {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    ++worked;
                },
                [&completed] { ++completed; });
    }
    EXPECT_EQ(completed, 0);
    EXPECT_LT(worked.load(), 200) << "the queue was worked through instead of dropped";
}

INSTANTIATE_TEST_SUITE_P(Modes, BackgroundJobsTest,
                         ::testing::Values(Setup{Mode::Thread, 1}, Setup{Mode::Thread, 3}, Setup{Mode::Slices, 1}),
                         [](const auto& info) {
                             if (info.param.mode == Mode::Slices) return std::string("Slices");
                             return info.param.workers == 1 ? std::string("Thread") : std::string("ThreeThreads");
                         });

}  // namespace
}  // namespace sprout
