#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"

namespace sprout {

enum class FillMethod { None, Horizontal, Radial360 };

// Horizontal: 0 = fills from the left, 1 = from the right.
// Radial360: 0 = starts at the bottom, 1 = right, 2 = top, 3 = left.
enum FillOrigin : int { kFillLeft = 0, kFillRight = 1 };
enum FillOrigin360 : int { kFillBottom = 0, kFillRight360 = 1, kFillTop = 2, kFillLeft360 = 3 };

// A picture (or a plain rect when sprite is empty) filling its RectTransform.
class Image final : public Behaviour<Image>, public Graphic {
  public:
    std::string sprite;  // art path below content/art, e.g. "ui/coin.svg"; empty = plain rect
    FillMethod fill_method = FillMethod::None;
    int fill_origin = 0;
    bool fill_clockwise = true;  // radial fills only
    float fill_amount = 1.f;     // 0..1
    bool preserve_aspect = false;

    void SetFillAmount(float amount);
    // The amount actually drawn (clamped; 1 when not filled).
    float EffectiveFill() const;
};

}  // namespace sprout
