#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"

namespace sprout {

class Image;
class RectTransform;

// Draws the meters' animator states:
//   panel states "closed", "opening", "open", "closing", "alert": the panel slides down from
//   above the screen's top edge, back up, or shakes;
//   bar-impact states "hidden", "flash", "alarm": the glow over a bar flashes once after a
//   change, or pulses while the bar is in its alarm state.
class MeterAnimationView : public Behaviour<MeterAnimationView> {
  public:
    enum class Kind { Panel, Impact };
    Kind kind = Kind::Panel;
    Animator* animator = nullptr;
    RectTransform* target = nullptr;  // panel: the sliding rect
    Image* glow = nullptr;            // impact: the flashing image
    RectTransform* icon = nullptr;    // impact: the meter's icon, which beats and shakes in the alarm
    float hidden_offset = 320.f;      // panel: how far above its place it waits

    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
    void ForEachRef(RefVisitor& refs) override;

  private:
    enum class State : uint8_t { Other, Closed, Opening, Closing, Alert, Flash, Alarm };
    StateMeaning<State> state_;
    float rest_y_ = 0.f;
    bool rest_known_ = false;
    glm::vec2 icon_rest_{0.f};
    bool icon_rest_known_ = false;
};

}  // namespace sprout
