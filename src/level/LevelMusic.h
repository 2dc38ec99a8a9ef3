#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

// The level's music: the theme of the child's age band (baby, child, teen), the tense loop while a
// meter bar shows low or empty, and the birthday fanfare once the level is done. It follows the
// bars as drawn, so the alarm starts when the player sees the bar fall, not when the record moves.
class LevelMusic : public Behaviour<LevelMusic> {
  public:
    int32_t age = 0;

    // "level_baby" (0 to 4), "level_child" (5 to 9) or "level_teen" (10 and over).
    static std::string ThemeForAge(int32_t age);
    // The level is done: the fanfare plays and the level's own music stops for good.
    static void Celebrate();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    bool AnyMeterLow() const;
    bool celebrating_ = false;
};

}  // namespace sprout
