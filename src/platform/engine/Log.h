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
// driver drains with its "log" command.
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
    static void Clear();
};

}  // namespace sprout
