/*
 * Spring smoothing and angle helpers for moving objects. The world-angle functions strip scale
 * from an object's matrix, then convert between matrices and Euler angles in one fixed order, z *
 * y * x, so that reading and writing agree. SmoothDamp keeps no state: callers must pass the same
 * velocity variable back each frame.
 */
#include "presentation/effects/Motion.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/engine/Object.h"

namespace sprout::motion {

float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt) {
    if (dt <= 0.f) return current;
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.f / smooth_time;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for long frames too, so the spring does not
    // blow up. A smooth time of 0.2 with dt 0.1 gives x = 1 and a decay of about 0.368.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target. Already at the target, the velocity carries on and decays,
    // which lets callers that feed the result back as the next target coast to a stop.
    if (target != current && (target - current > 0.f) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smooth_time,
                     float dt) {
    if (dt <= 0.f) return current;
    smooth_time = std::max(0.0001f, smooth_time);
    const float omega = 2.f / smooth_time;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Overshoot test on the whole vector, so the point stops at the target instead of passing it.
    if (glm::dot(target - current, output - target) > 0.f) {
        output = target;
        velocity = glm::vec3(0.f);
    }
    return output;
}

float DeltaAngle(float a, float b) {
    // From 350 to 10, fmod gives -340, which becomes 20; from 10 to 350, 340 becomes -20.
    float d = std::fmod(b - a, 360.f);
    if (d < 0.f) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smooth_time, float dt) {
    // The target is unwrapped near the current angle: 350 toward 10 aims at 370, so the result may
    // leave the 0 to 360 range.
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smooth_time, dt);
}

namespace {
glm::mat4 RotationOnly(const glm::mat4& m) {
    glm::mat4 r(1.f);
    for (int c = 0; c < 3; ++c) {
        glm::vec3 axis(m[c]);
        float len = glm::length(axis);
        // Normalizing each axis removes scale; an axis scaled to zero is kept as it is to avoid
        // dividing by zero.
        r[c] = glm::vec4(len > 0.f ? axis / len : axis, 0.f);
    }
    return r;
}
glm::mat4 EulerMatrix(const glm::vec3& e) {
    return glm::eulerAngleZYX(glm::radians(e.z), glm::radians(e.y), glm::radians(e.x));
}
glm::vec3 MatrixEuler(const glm::mat4& m) {
    float z, y, x;
    glm::extractEulerAngleZYX(m, z, y, x);
    return glm::degrees(glm::vec3(x, y, z));
}
}  // namespace

glm::vec3 WorldEuler(const Object& object) { return MatrixEuler(RotationOnly(object.LocalToWorld())); }

void SetWorldEuler(Object& object, const glm::vec3& euler) {
    if (!object.parent()) {
        object.transform.local_euler = euler;
        return;
    }
    glm::mat4 world = EulerMatrix(euler);
    // The transpose of a pure rotation is its inverse, so this takes the parent's rotation out of
    // the world one. It relies on the parent's axes being perpendicular, with no shear.
    if (object.parent()) world = glm::transpose(RotationOnly(object.parent()->LocalToWorld())) * world;
    object.transform.local_euler = MatrixEuler(world);
}

float WorldYaw(const Object& object) {
    glm::vec3 f = glm::vec3(RotationOnly(object.LocalToWorld()) * glm::vec4(0.f, 0.f, 1.f, 0.f));
    return glm::degrees(std::atan2(f.x, f.z));
}

glm::vec3 LookEuler(const glm::vec3& direction) {
    if (glm::length(direction) < 1e-6f) return glm::vec3(0.f);
    glm::vec3 f = glm::normalize(direction);
    // Yaw about y, then pitch about x, so +z points along f.
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    // A positive turn about x tips +z downward, hence the minus: direction (0, 1, 1) gives pitch
    // -45. The clamp keeps rounding from pushing asin out of its domain.
    float pitch = glm::degrees(-std::asin(std::clamp(f.y, -1.f, 1.f)));
    return {pitch, yaw, 0.f};
}

}  // namespace sprout::motion
