#pragma once
// Runs independent pieces of work side by side where the platform has threads.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace sprout {

// Runs task(0) .. task(count - 1), on up to as many threads as the machine has cores (the
// calling thread takes its share). Tasks must not touch each other's data. The WebAssembly
// build has no threads (docs/web.md says why): there the calling thread runs them all in turn.
template <typename Task>
void RunSideBySide(size_t count, Task& task) {
#if defined(__EMSCRIPTEN__)
    for (size_t i = 0; i < count; ++i) task(i);
#else
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min({count, cores, size_t{8}});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) task(i);
    };
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
#endif
}

}  // namespace sprout
