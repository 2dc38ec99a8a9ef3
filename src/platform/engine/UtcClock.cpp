/*
 * Reads time from the installed source, or from the system clock when none is set; NowSeconds goes
 * through Now, so it follows the same source.
 */
#include "platform/engine/UtcClock.h"

namespace sprout {
namespace {
std::function<UtcClock::TimePoint()>& Source() {
    static std::function<UtcClock::TimePoint()> source;
    return source;
}
}  // namespace

UtcClock::TimePoint UtcClock::Now() {
    auto& s = Source();
    return s ? s() : std::chrono::system_clock::now();
}
void UtcClock::SetSource(std::function<TimePoint()> source) { Source() = std::move(source); }
double UtcClock::NowSeconds() { return std::chrono::duration<double>(Now().time_since_epoch()).count(); }

}  // namespace sprout
