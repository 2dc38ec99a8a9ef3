#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

class Animator;
class Image;
class RectTransform;

// One meter bar: a horizontal fill that glides to a new value over `progress_duration` and
// takes its colour from the value. A glide that ends at zero turns the bar into the alarm
// state: full width in the no-life colour with the looping effect.
// The component is switched on only while a glide runs.
class BossLifeBar : public Behaviour<BossLifeBar> {
  public:
    Image* icon = nullptr;
    RectTransform* life_bar_fill_rect = nullptr;
    Image* life_bar_fill_image = nullptr;
    glm::vec4 no_life_color{0.851f, 0.325f, 0.310f, 1.f};
    glm::vec4 mid_life_color{0.957f, 0.773f, 0.259f, 1.f};
    glm::vec4 full_life_color{0.361f, 0.722f, 0.361f, 1.f};
    float temp_life_right_pos = 0.f;
    Animator* my_animator = nullptr;
    Animator* impact_animator = nullptr;
    std::string close = "close";
    std::string loop = "loop";
    float start_life = 0.f;
    float go_to_life = 0.f;
    float current_life = 0.f;
    double start_time = 0.0;
    float progress = 0.f;
    float right_pos_max = 300.f;
    float progress_duration = 1.f;
    // The three child meters follow the colour-safe setting; the age bar keeps its colours.
    bool follows_colour_safe_setting = false;
    // Colours of the colour-safe palette (no red against green): vermilion, yellow, blue.
    glm::vec4 safe_no_life_color{0.835f, 0.369f, 0.f, 1.f};
    glm::vec4 safe_mid_life_color{0.941f, 0.894f, 0.259f, 1.f};
    glm::vec4 safe_full_life_color{0.f, 0.447f, 0.698f, 1.f};

    BossLifeBar();

    void UpdateInterface(float life, bool animate);
    void Close();
    bool InAlarm() const { return in_alarm_; }
    // The bar as drawn stands under `mark` and is not on its way above it (the first glide up
    // from empty is not low), or it is in its alarm.
    bool ShowsBelow(float mark) const { return in_alarm_ || (has_value_ && go_to_life < mark && current_life < mark); }

    void Update() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void ApplyShape();
    bool in_alarm_ = false;
    bool has_value_ = false;
};

}  // namespace sprout
