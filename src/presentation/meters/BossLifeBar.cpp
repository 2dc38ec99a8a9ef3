/*
 * Runs a life bar from its shown value to a new one, moving the fill's right edge and blending its
 * colour. The component is enabled only while a run is under way: UpdateInterface records start
 * and target and enables it, and Update disables it once progress reaches 1.
 */
#include "presentation/meters/BossLifeBar.h"

#include "foundation/Accessibility.h"
#include "foundation/GlobalVariables.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/effects/Motion.h"

namespace sprout {

BossLifeBar::BossLifeBar() { SetEnabled(false); }

void BossLifeBar::UpdateInterface(float life, bool animate) {
    go_to_life = life;
    has_value_ = true;
    SetEnabled(true);
    start_time = Time::time;
    // Without animation both ends are equal, so the first Update already shows the target, though
    // the component stays enabled until progress_duration has passed.
    start_life = animate ? current_life : life;
    in_alarm_ = false;
    if (impact_animator) {
        impact_animator->object().SetActive(true);
        impact_animator->SetTrigger(GlobalVariables::open_animation);
    }
}

void BossLifeBar::Close() {
    if (my_animator) my_animator->SetTrigger(close);
}

void BossLifeBar::ApplyShape() {
    // The inset shrinks as life grows: with right_pos_max at 200, a life of 0.25 gives 150 and a
    // full bar 0.
    temp_life_right_pos = right_pos_max + (0.f - right_pos_max) * current_life;
    if (life_bar_fill_rect) life_bar_fill_rect->SetOffsetMax({-temp_life_right_pos, life_bar_fill_rect->OffsetMax().y});
}

void BossLifeBar::Update() {
    progress = progress_duration > 0.f ? static_cast<float>((Time::time - start_time) / progress_duration) : 1.f;
    current_life = motion::Lerp(start_life, go_to_life, progress);
    ApplyShape();
    const bool safe = follows_colour_safe_setting && Accessibility::ColourSafeMeters();
    const glm::vec4& no_life = safe ? safe_no_life_color : no_life_color;
    const glm::vec4& mid_life = safe ? safe_mid_life_color : mid_life_color;
    const glm::vec4& full_life = safe ? safe_full_life_color : full_life_color;
    if (life_bar_fill_image) {
        // The blend factor is the value itself, so the colour jumps where the bands meet.
        life_bar_fill_image->color = current_life < 0.75f ? motion::Lerp(no_life, mid_life, current_life)
                                                          : motion::Lerp(mid_life, full_life, current_life);
    }
    if (progress < 1.f) return;
    SetEnabled(false);
    if (current_life <= 0.f) {
        in_alarm_ = true;
        if (impact_animator) impact_animator->SetTrigger(loop);
        if (life_bar_fill_image) life_bar_fill_image->color = no_life;
        // An empty bar is drawn at full width in the no-life colour as the alarm. The next
        // animated update therefore starts from 1, not 0.
        current_life = 1.f;
        ApplyShape();
    }
}

void BossLifeBar::ForEachRef(RefVisitor& refs) {
    refs(icon, life_bar_fill_rect, life_bar_fill_image, my_animator, impact_animator);
}

}  // namespace sprout
