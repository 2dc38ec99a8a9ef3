#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace sprout {
namespace {
std::vector<LogLine>& Buffer() {
    static std::vector<LogLine> lines;
    return lines;
}
std::set<std::string, std::less<>>& Written() {
    static std::set<std::string, std::less<>> once;
    return once;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
// Lines may come from other threads than the frame's (the save writer): the buffer is taken
// in turns.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
void Write(LogLevel level, std::string_view text) {
    std::lock_guard hold(Lock());
    if (Echo())
        std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Info ? "info" : "error", static_cast<int>(text.size()),
                     text.data());
    auto& buf = Buffer();
    // Nobody drained for a long time (a window run): keep the newest lines only.
    if (buf.size() > 10000) buf.erase(buf.begin(), buf.begin() + 5000);
    buf.push_back({level, std::string(text)});
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
std::vector<LogLine> Log::Drain() {
    std::lock_guard hold(Lock());
    std::vector<LogLine> out;
    out.swap(Buffer());
    return out;
}
const std::vector<LogLine>& Log::Pending() { return Buffer(); }
bool Log::Contains(std::string_view fragment) {
    std::lock_guard hold(Lock());
    for (const auto& l : Buffer())
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::SetEcho(bool echo) { Echo() = echo; }
void Log::Clear() {
    std::lock_guard hold(Lock());
    Buffer().clear();
    Written().clear();
}
void Log::ErrorOnce(std::string_view text) {
    bool first = false;
    {
        std::lock_guard hold(Lock());
        first = Written().emplace(text).second;
    }
    if (first) Error(text);
}

}  // namespace sprout
