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

// "Class::Method" out of a compiler's full function signature (its return type, namespace and
// parameters dropped), the tag of a wiring report.
constexpr std::string_view WiringSite(std::string_view pretty) {
    pretty = pretty.substr(0, pretty.find('('));
    if (size_t space = pretty.rfind(' '); space != std::string_view::npos) pretty.remove_prefix(space + 1);
    for (std::string_view scope : {std::string_view("sprout::"), std::string_view("{anonymous}::")})
        if (pretty.starts_with(scope)) pretty.remove_prefix(scope.size());
    return pretty;
}

// A pointer the scene should have wired is missing. Says so once, as the error
// "<tag>: <what> is not wired", and gives true so that the caller returns. Write it through
// FAIL_IF_UNWIRED below, which names the member and the function for you. A per-frame guard so
// reports a broken scene without flooding the log; the tag is cut out of the compiler's
// signature only when the pointer is missing, so a wired pointer costs one test.
template <typename Pointer>
bool Unwired(const Pointer& pointer, const char* pretty_function, std::string_view what) {
    if (pointer) [[likely]]
        return false;
    Log::ErrorOnce(fmt::format("{}: {} is not wired", WiringSite(pretty_function), what));
    return true;
}

}  // namespace sprout

// The guard for a member (or local) that the scene should have wired: when it is null, logs
// "Class::Method: member is not wired" once and returns from the function (with `value`, for
// the _V form).
//     FAIL_IF_UNWIRED(animator);
//     FAIL_IF_UNWIRED_V(section, false);
#define FAIL_IF_UNWIRED(member)                                                \
    do {                                                                       \
        if (::sprout::Unwired((member), __PRETTY_FUNCTION__, #member)) return; \
    } while (false)
#define FAIL_IF_UNWIRED_V(member, value)                                               \
    do {                                                                               \
        if (::sprout::Unwired((member), __PRETTY_FUNCTION__, #member)) return (value); \
    } while (false)
