/*
 * Scales each turn by the frame time, so the spin rate is independent of frame rate.
 */
#include "presentation/effects/ContinuousRotationWidget.h"

#include "platform/engine/Time.h"

namespace sprout {

void ContinuousRotationWidget::Update() {
    if (thing_to_rotate) thing_to_rotate->transform.local_euler += speed * rotation_axis * Time::deltaTime;
}

}  // namespace sprout
