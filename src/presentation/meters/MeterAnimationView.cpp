/*
 * Turns an animator's current state and time into movement, scale and transparency on every frame.
 * Start and Update both run Apply, which reads the state once and then follows the panel or the
 * impact branch according to kind. Each result is computed afresh from a remembered rest place, so
 * a state with no case here, such as "open", puts everything back at rest.
 */
#include "presentation/meters/MeterAnimationView.h"

#include <cmath>

#include "foundation/Accessibility.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sprout {

void MeterAnimationView::Apply() {
    FAIL_IF_UNWIRED(animator);
    static constexpr std::pair<const char*, State> kStates[] = {
        {"closed", State::Closed}, {"opening", State::Opening}, {"closing", State::Closing},
        {"alert", State::Alert},   {"flash", State::Flash},     {"alarm", State::Alarm}};
    const State state = state_.Of(*animator, kStates);
    // Held at 1 so a state that outlasts its clip can't give a negative alpha or slide the panel
    // past its end.
    const float t = std::min(1.f, animator->NormalizedTime());
    if (kind == Kind::Panel && target) {
        // Taken once, before the first write below. Read again later, it would include the offset
        // already applied, and the panel would drift.
        if (!rest_known_) {
            rest_y_ = target->anchored_position.y;
            rest_known_ = true;
        }
        float shown = 1.f;
        float shake = 0.f;
        if (state == State::Closed)
            shown = 0.f;
        else if (state == State::Opening)
            shown = t;
        else if (state == State::Closing)
            shown = 1.f - t;
        else if (state == State::Alert && !Accessibility::ReduceMotion())
            shake = 12.f * std::sin(t * 6.f * 6.2831853f) * (1.f - t);
        // Smoothstep, slow at both ends: opening at t = 0.25 gives 0.0625 * 2.5 = 0.156, so with
        // an offset of 320 the panel is still 270 units from its place.
        const float ease = shown * shown * (3.f - 2.f * shown);
        target->anchored_position = {shake, rest_y_ + (1.f - ease) * hidden_offset};
    } else if (kind == Kind::Impact && glow) {
        float alpha = 0.f;
        float beat = 1.f, shake = 0.f;
        if (state == State::Flash) {
            alpha = 1.f - t;
        } else if (state == State::Alarm) {
            // Danger: the glow pulses twice a second and the icon beats and shakes with it.
            const float phase = static_cast<float>(animator->StateTime()) * 2.f * 6.2831853f;
            // Shifts the sine into 0..1, so the glow's alpha runs from 0 to 0.45 and the icon's
            // scale from 1 to 1.25.
            const float pulse = 0.5f + 0.5f * std::sin(phase);
            alpha = 0.45f * pulse;
            beat = 1.f + 0.25f * pulse;
            if (!Accessibility::ReduceMotion()) shake = 5.f * std::sin(phase * 3.f);
        }
        glow->color.a = alpha;
        if (icon) {
            if (!icon_rest_known_) {
                icon_rest_ = icon->anchored_position;
                icon_rest_known_ = true;
            }
            icon->SetLocalScale({beat, beat});
            icon->anchored_position = icon_rest_ + glm::vec2{shake, 0.f};
        }
    }
}

void MeterAnimationView::ForEachRef(RefVisitor& refs) { refs(animator, target, glow, icon); }

}  // namespace sprout
