/*
 * Passes the section's blend time to the engine's current brain; without one, setting does nothing
 * and reading gives 0.
 */
#include "level/LevelCameraBrain.h"

#include "platform/engine/CameraBrain.h"

namespace sprout {

void LevelCameraBrain::SetDefaultBlend(float seconds) {
    if (CameraBrain* brain = CameraBrain::Current()) brain->default_blend = seconds;
}

float LevelCameraBrain::DefaultBlend() const {
    CameraBrain* brain = CameraBrain::Current();
    return brain ? brain->default_blend : 0.f;
}

}  // namespace sprout
