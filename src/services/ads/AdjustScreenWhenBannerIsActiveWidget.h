#pragma once
#include "platform/engine/Component.h"

namespace sprout {

class RectTransform;

// Fits a full-screen layout above the banner: before its first frame, when the banner is to be
// shown, it takes the size and then the position of the override rectangle or, without one,
// of the scene's ScreenWhenBannerIsActiveWidget. Done once per scene start.
class AdjustScreenWhenBannerIsActiveWidget : public Behaviour<AdjustScreenWhenBannerIsActiveWidget> {
  public:
    RectTransform* rectTransform = nullptr;
    RectTransform* ScreenWhenBannerIsActiveOverRide = nullptr;

    void Start() override;
    void ForEachRef(RefVisitor& refs) override;

    // Copies `source`'s size, then its local position, onto `target`.
    static void CopyLayout(const RectTransform& source, RectTransform& target);
};

}  // namespace sprout
