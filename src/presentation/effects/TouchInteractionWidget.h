#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame (screen pixels, y up).
struct Touch {
    glm::vec2 position{0.f};
    TouchPhase phase = TouchPhase::Began;
    int finger_id = 0;
};

// Turns an object about its vertical axis while the player drags a finger sideways:
// `degrees_per_unit` per canvas unit, the opposite way to the drag, smoothed so the object follows with a short lag.
// Only the first finger down is followed.
class TouchInteractionWidget : public Behaviour<TouchInteractionWidget> {
  public:
    float rotation_sensitivity = 30.f;  // not used by the drag
    float degrees_per_unit = 1.f;       // of turn, per canvas unit the finger moves
    Object* object_to_rotate = nullptr;
    bool process_interaction = true;
    float currentVelocity = 0.f;
    glm::vec3 touch_position{0.f};
    glm::vec3 first_touch_position{0.f};
    int32_t my_touch_id = -1;
    float calculated_distance = 0.f;
    float calculated_touch_progress = 0.f;
    float touch_sensitivity = 200.f;
    glm::vec3 last_used_position{0.f};
    glm::vec3 resulting_rotation{0.f};  // the turn shown now, on its way to target_yaw
    float target_yaw = 0.f;             // where the drags so far have put the turn

    // The touches of the current frame, in the platform's order. The input layer installs it;
    // without one there are no touches.
    static std::function<std::vector<Touch>()> touch_source;

    void Activate(bool activate) { process_interaction = activate; }
    void ActivatePosting(bool) {}
    void noTouchInputFound() {}

    void detectTouchInput();
    void processInput(glm::vec2 position, TouchPhase phase, int touch_id);
    void TouchInteraction(glm::vec3 position, TouchPhase phase, int touch_id);

    void Update() override;
    void ForEachRef(RefVisitor& refs) override { refs(object_to_rotate); }
};

}  // namespace sprout
