#include "platform/engine/StopRequest.h"

#include <atomic>
#include <csignal>

namespace sprout::StopRequest {

namespace {
// Lock-free, so the handler may store into it.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal_number) { g_signal.store(signal_number, std::memory_order_relaxed); }
}  // namespace

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocking read ends with EINTR
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool Requested() { return g_signal.load(std::memory_order_relaxed) != 0; }
int Signal() { return g_signal.load(std::memory_order_relaxed); }
int ExitCode() { return Requested() ? 128 + Signal() : 0; }
void Request(int signal_number) { g_signal.store(signal_number, std::memory_order_relaxed); }

}  // namespace sprout::StopRequest
