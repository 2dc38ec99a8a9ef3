/*
 * Scales an object in when enabled. OnEnable either applies the start scale and starts the clock
 * for Update, or, with animation off, disables the component and applies the end scale at once.
 */
#include "presentation/effects/ObjectRevealWidget.h"

#include "platform/engine/Time.h"
#include "presentation/effects/Motion.h"

namespace sprout {

void ObjectRevealWidget::OnEnable() {
    if (animated_activation) {
        start_time = Time::time;
        if (thing_to_scale) thing_to_scale->transform.local_scale = start_scale;
        progress = 0.f;
        return;
    }
    SetEnabled(false);
    progress = 1.f;
    if (thing_to_scale) thing_to_scale->transform.local_scale = end_scale;
}

void ObjectRevealWidget::Update() {
    // A zero or negative duration finishes on the first update instead of dividing by zero.
    progress = duration > 0.f ? static_cast<float>((Time::time - start_time) / duration) : 1.f;
    if (thing_to_scale) thing_to_scale->transform.local_scale = motion::Lerp(start_scale, end_scale, progress);
    if (progress >= 1.f) SetEnabled(false);
}

}  // namespace sprout
