#pragma once
#include "platform/engine/Component.h"

namespace sprout {

class RectTransform;

// The size and place a full-screen layout takes while the banner covers the bottom of the
// screen. One per scene that needs it; the newest one created is the one in use.
class ScreenWhenBannerIsActiveWidget : public Behaviour<ScreenWhenBannerIsActiveWidget> {
  public:
    static inline Ref<ScreenWhenBannerIsActiveWidget> screenWhenBannerIsActiveWidget;

    RectTransform* rectTransform = nullptr;

    void Awake() override;
    void ForEachRef(RefVisitor& refs) override { refs(rectTransform); }
};

}  // namespace sprout
