#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

// A section's camera and its rig brain. The game has one camera brain (the engine's); each
// section's brain object stands for it while the section is on screen, so its default blend
// goes to the engine's brain. Hiding the object takes the section's view off screen.
class LevelCameraBrain : public Behaviour<LevelCameraBrain> {
  public:
    // Render layers the camera shows; empty shows every layer.
    std::vector<std::string> culling_mask;

    void SetDefaultBlend(float seconds);
    float DefaultBlend() const;
};

}  // namespace sprout
