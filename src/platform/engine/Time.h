#pragma once
#include <cstdint>

namespace sprout {

// The game clock. Advanced by the engine once per frame.
class Time {
  public:
    static double time;          // scaled game seconds since start
    static float deltaTime;      // scaled seconds of this frame
    static float timeScale;      // 1 normally; 0.001 while an ad covers the screen
    static double unscaledTime;  // real seconds since start
    static float unscaledDeltaTime;
    static uint64_t frameCount;
    static int targetFrameRate;  // frames per second the window loop aims for

    static void Reset();
};

}  // namespace sprout
