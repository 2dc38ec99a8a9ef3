#include "presentation/meters/MeterReadout.h"

#include <cmath>
#include <string>

#include "foundation/Accessibility.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/meters/BossLifeBar.h"

namespace sprout {

void MeterReadout::Update() {
    FAIL_IF_UNWIRED(bar);
    const bool on = Accessibility::ColourSafeMeters();
    // The alarm state shows a full bar, but the value it stands for is zero.
    const float value = bar->InAlarm() ? 0.f : bar->current_life;
    if (value_text) {
        value_text->gameObject()->SetActive(on);
        if (on) value_text->SetText(std::to_string(static_cast<int>(std::lround(value * 100.f))));
    }
    if (warning_mark) warning_mark->gameObject()->SetActive(on && value < kLowValue);
    // The fill's texture tells the bands apart: stripes when low, dots in the middle band.
    if (Image* fill = bar->life_bar_fill_image) {
        using P = ShapeStyle::Pattern;
        fill->shape.pattern = !on ? P::None : value < kLowValue ? P::Stripes : value < 0.75f ? P::Dots : P::None;
    }
}

void MeterReadout::ForEachRef(RefVisitor& refs) { refs(bar, value_text, warning_mark); }

}  // namespace sprout
