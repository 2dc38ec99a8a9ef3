#pragma once
#include "platform/engine/Component.h"

namespace sprout {

class Animator;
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
    float hidden_offset = 320.f;      // panel: how far above its place it waits

    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
    void ForEachRef(RefVisitor& refs) override;

  private:
    float rest_y_ = 0.f;
    bool rest_known_ = false;
};

}  // namespace sprout
