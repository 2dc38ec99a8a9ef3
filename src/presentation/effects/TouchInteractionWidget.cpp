#include "presentation/effects/TouchInteractionWidget.h"

#include "platform/engine/Time.h"
#include "presentation/effects/Motion.h"

namespace sprout {

std::function<std::vector<Touch>()> TouchInteractionWidget::touch_source;

void TouchInteractionWidget::detectTouchInput() {
    if (!touch_source) return;
    for (const Touch& t : touch_source()) processInput(t.position, t.phase, t.finger_id);
}

void TouchInteractionWidget::processInput(glm::vec2 position, TouchPhase phase, int touch_id) {
    if (phase == TouchPhase::Stationary) return;
    TouchInteraction(glm::vec3(position, 0.f), phase, touch_id);
}

void TouchInteractionWidget::TouchInteraction(glm::vec3 position, TouchPhase phase, int touch_id) {
    switch (phase) {
        case TouchPhase::Began:
            if (my_touch_id != -1) return;  // a second finger is ignored
            my_touch_id = touch_id;
            last_used_position = first_touch_position = position;
            break;
        case TouchPhase::Moved:
            if (touch_id != my_touch_id) return;
            if (process_interaction) target_yaw += (last_used_position.x - position.x) * degrees_per_unit;
            last_used_position = position;
            break;
        case TouchPhase::Ended:
            if (touch_id == my_touch_id) my_touch_id = -1;
            break;
        default:
            // A cancelled finger stays tracked until a touch with its id ends.
            break;
    }
}

void TouchInteractionWidget::Update() {
    detectTouchInput();
    if (!process_interaction || !object_to_rotate) return;
    // Smoothed towards where the finger has taken it (the target is kept, so the lag only
    // delays the turn and never eats into it).
    float yaw = motion::SmoothDampAngle(motion::WorldYaw(*object_to_rotate), target_yaw, currentVelocity, 0.1f,
                                        Time::deltaTime);
    resulting_rotation.y = yaw;
    motion::SetWorldEuler(*object_to_rotate, {resulting_rotation.x, yaw, resulting_rotation.z});
}

}  // namespace sprout
