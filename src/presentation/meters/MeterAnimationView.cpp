#include "presentation/meters/MeterAnimationView.h"

#include <cmath>

#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sprout {

void MeterAnimationView::Apply() {
    if (Unwired(animator, "MeterAnimationView", "animator")) return;
    const std::string& state = animator->CurrentState();
    const float t = std::min(1.f, animator->NormalizedTime());
    if (kind == Kind::Panel && target) {
        if (!rest_known_) {
            rest_y_ = target->anchored_position.y;
            rest_known_ = true;
        }
        float shown = 1.f;
        float shake = 0.f;
        if (state == "closed")
            shown = 0.f;
        else if (state == "opening")
            shown = t;
        else if (state == "closing")
            shown = 1.f - t;
        else if (state == "alert")
            shake = 12.f * std::sin(t * 6.f * 6.2831853f) * (1.f - t);
        const float ease = shown * shown * (3.f - 2.f * shown);
        target->anchored_position = {shake, rest_y_ + (1.f - ease) * hidden_offset};
    } else if (kind == Kind::Impact && glow) {
        float alpha = 0.f;
        if (state == "flash")
            alpha = 1.f - t;
        else if (state == "alarm")
            alpha = 0.35f + 0.35f * std::sin(animator->StateTime() * 6.2831853f);
        glow->color.a = alpha;
    }
}

void MeterAnimationView::ForEachRef(RefVisitor& refs) { refs(animator, target, glow); }

}  // namespace sprout
