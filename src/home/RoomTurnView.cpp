#include "home/RoomTurnView.h"

#include <algorithm>

#include "presentation/effects/Motion.h"
#include "presentation/effects/TouchInteractionWidget.h"

namespace sprout {

float RoomTurnView::PanFor(float yaw_degrees) const {
    return -std::clamp(yaw_degrees, -max_turn_degrees, max_turn_degrees) * pan_per_degree;
}

void RoomTurnView::Start() {
    if (view) base_x_ = view->transform.local_position.x;
}

void RoomTurnView::Update() {
    if (!view || !pivot) return;
    float yaw = motion::WorldYaw(*pivot);
    if (touch) {
        // The widget has turned the pivot this frame (it updates first, on the same object). Hold
        // the turn inside the range: at the edge the room stops dead instead of bouncing, and a
        // drag back answers at once instead of first unwinding a turn the room cannot show.
        yaw = touch->resulting_rotation.y;
        touch->target_yaw = std::clamp(touch->target_yaw, -max_turn_degrees, max_turn_degrees);
        const float held = std::clamp(yaw, -max_turn_degrees, max_turn_degrees);
        if (held != yaw) {
            touch->resulting_rotation.y = yaw = held;
            touch->currentVelocity = 0.f;
            motion::SetWorldEuler(*pivot, touch->resulting_rotation);
        }
    }
    view->transform.local_position.x = base_x_ + PanFor(yaw);
}

void RoomTurnView::ForEachRef(RefVisitor& refs) { refs(touch, pivot, view); }

}  // namespace sprout
