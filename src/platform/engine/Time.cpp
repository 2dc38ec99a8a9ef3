/*
 * Holds the clock as shared statics; Reset restores their starting values, including the time
 * scale and target frame rate.
 */
#include "platform/engine/Time.h"

namespace sprout {

double Time::time = 0;
float Time::deltaTime = 0;
float Time::timeScale = 1;
double Time::unscaledTime = 0;
float Time::unscaledDeltaTime = 0;
uint64_t Time::frameCount = 0;
int Time::targetFrameRate = 60;

void Time::Reset() {
    time = 0;
    deltaTime = 0;
    timeScale = 1;
    unscaledTime = 0;
    unscaledDeltaTime = 0;
    frameCount = 0;
    targetFrameRate = 60;
}

}  // namespace sprout
