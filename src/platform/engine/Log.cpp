/*
 * Each line logged passes through Write, which echoes it to stderr and appends it to one
 * process-wide buffer that Drain empties. The texts ErrorOnce has written sit in a separate set,
 * so draining does not let an error repeat; Clear does.
 */
#include "platform/engine/Log.h"

#include <cstdio>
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
void Write(LogLevel level, std::string_view text) {
    // The precision argument bounds the print, since a string_view need not end in a null.
    if (Echo())
        std::fprintf(stderr, "[%s] %.*s\n", level == LogLevel::Info ? "info" : "error", static_cast<int>(text.size()),
                     text.data());
    // Trimming comes before the append: 10001 lines lose the oldest 5000 and end as 5002.
    auto& buf = Buffer();
    // Nobody drained for a long time (a window run): keep the newest lines only.
    if (buf.size() > 10000) buf.erase(buf.begin(), buf.begin() + 5000);
    buf.push_back({level, std::string(text)});
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
std::vector<LogLine> Log::Drain() {
    std::vector<LogLine> out;
    out.swap(Buffer());
    return out;
}
const std::vector<LogLine>& Log::Pending() { return Buffer(); }
bool Log::Contains(std::string_view fragment) {
    for (const auto& l : Buffer())
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::SetEcho(bool echo) { Echo() = echo; }
void Log::Clear() {
    Buffer().clear();
    Written().clear();
}
void Log::ErrorOnce(std::string_view text) {
    // emplace reports true only for a text not yet in the set.
    if (Written().emplace(text).second) Error(text);
}

}  // namespace sprout
