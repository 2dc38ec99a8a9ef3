/*
 * Keeps an image's fill within 0..1 both when set and when read, since fill_amount is public; NaN
 * counts as 0.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace sprout {

void Image::SetFillAmount(float amount) { fill_amount = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

float Image::EffectiveFill() const {
    if (fill_method == FillMethod::None) return 1.f;
    return std::isnan(fill_amount) ? 0.f : std::clamp(fill_amount, 0.f, 1.f);
}

}  // namespace sprout
