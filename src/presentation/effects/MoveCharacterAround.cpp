/*
 * Turns its own object a step each frame, then places another thing at the reference point and
 * aims it. The order matters: the point must have turned before it is read, and the aim starts
 * from the new place.
 */
#include "presentation/effects/MoveCharacterAround.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "presentation/effects/Motion.h"

namespace sprout {

void MoveCharacterAround::Update() {
    // Turn about the object's own axes: compose the step after the current rotation.
    glm::vec3 step = rotation_amount * Time::deltaTime * rotation_speed;
    glm::vec3& e = object().transform.local_euler;
    glm::mat4 current = glm::eulerAngleZYX(glm::radians(e.z), glm::radians(e.y), glm::radians(e.x));
    glm::mat4 delta = glm::eulerAngleZYX(glm::radians(step.z), glm::radians(step.y), glm::radians(step.x));
    float z, y, x;
    // Extracted in the same Z-Y-X order that built the matrices; another order would store a
    // different rotation.
    glm::extractEulerAngleZYX(current * delta, z, y, x);
    e = glm::degrees(glm::vec3(x, y, z));

    FAIL_IF_UNWIRED(thing_to_move);
    if (rotated_reference_point) thing_to_move->SetWorldPosition(rotated_reference_point->WorldPosition());
    if (look_towards)
        motion::SetWorldEuler(*thing_to_move,
                              motion::LookEuler(look_towards->WorldPosition() - thing_to_move->WorldPosition()));
}

}  // namespace sprout
