#pragma once
#include <chrono>
#include <functional>

namespace sprout {

// Current universal time. Tests install a fixed or stepping source.
class UtcClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    static void SetSource(std::function<TimePoint()> source);  // empty = system clock
    // Seconds since the Unix epoch, with fractions.
    static double NowSeconds();
};

}  // namespace sprout
