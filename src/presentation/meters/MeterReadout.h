#pragma once
#include "platform/engine/Component.h"

namespace sprout {

class BossLifeBar;
class Image;
class Label;

// What a meter shows besides its fill. With the colour-safe setting the bar's value is written
// on it, its fill is striped when low and dotted in the middle band, and a warning mark stands
// beside a low or empty bar, so the meter reads without telling its colours apart. The fill's colour comes from the bar
// (which picks the colour-safe palette itself).
class MeterReadout : public Behaviour<MeterReadout> {
  public:
    static constexpr float kLowValue = 0.35f;  // below this the warning mark shows

    BossLifeBar* bar = nullptr;
    Label* value_text = nullptr;
    Image* warning_mark = nullptr;

    void Update() override;
    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
