#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sprout {

// Work handed to a thread of its own and done there one piece at a time, in the order it came:
// the file writes of a save moment, which need not hold up the frame that made the bytes.
// Wait() returns once everything handed over before it is done; the end waits for the rest.
// Where the game has no threads (the web page) the work is done at once, in Push.
class WriteBehind {
  public:
    WriteBehind() = default;
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    void Push(std::function<void()> work);
    void Wait();

    // Whether the owners of files that can write behind do (the save and the album): on for a
    // run that saves often and wants its frames (the autoplay bot); off (the default), each
    // write is made before the call that asks for it returns.
    static void SetEnabled(bool on);
    static bool Enabled();

  private:
    void Run();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool working_ = false;
    bool stop_ = false;
    std::thread thread_;  // started by the first Push
};

}  // namespace sprout
