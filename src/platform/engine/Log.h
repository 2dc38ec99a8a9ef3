#pragma once
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace sprout {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log: lines go to stderr (unless quiet) and into a buffer the headless
// driver drains with its "log" command. Every line starts with the tag of the subsystem that
// writes it, "AdsManager: ..." (a problem in a file starts with the file's path).
class Log {
  public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    template <typename... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Lines logged since the last call.
    static std::vector<LogLine> Drain();
    // Every line still buffered, without draining (tests read this).
    static const std::vector<LogLine>& Pending();
    static bool Contains(std::string_view fragment);
    static void SetEcho(bool echo);
    // Empties the buffer and forgets which once-only lines were written.
    static void Clear();
    // An error written only the first time this exact text comes (until Clear).
    static void ErrorOnce(std::string_view text);
};

// A pointer the scene should have wired is missing. Says so once, as the error
// "<tag>: <what> is not wired", and gives true so that the caller returns:
//     if (Unwired(animator, "UiAnimationView", "animator")) return;
// A per-frame guard so reports a broken scene without flooding the log.
template <typename Pointer>
bool Unwired(const Pointer& pointer, std::string_view tag, std::string_view what) {
    if (pointer) return false;
    Log::ErrorOnce(fmt::format("{}: {} is not wired", tag, what));
    return true;
}

}  // namespace sprout
