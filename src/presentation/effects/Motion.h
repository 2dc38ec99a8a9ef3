#pragma once
#include <glm/glm.hpp>

namespace sprout {

class Object;

// Small motion helpers shared by the presentation components.
namespace motion {

// Critically damped step toward `target` (the usual game-engine spring approximation); the
// velocity is carried between frames by the caller.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smooth_time,
                     float dt);
// As SmoothDamp, but for degrees: takes the short way round.
float SmoothDampAngle(float current, float target, float& velocity, float smooth_time, float dt);
// Signed shortest difference from `a` to `b` in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

inline float Clamp01(float t) { return t < 0.f ? 0.f : (t > 1.f ? 1.f : t); }
// Exact at both ends, so a finished animation lands on its target value.
template <typename T>
T Lerp(const T& a, const T& b, float t) {
    if (t <= 0.f) return a;
    if (t >= 1.f) return b;
    return a + (b - a) * t;
}

// World-space Euler angles (degrees, same convention as Transform::local_euler).
glm::vec3 WorldEuler(const Object& object);
void SetWorldEuler(Object& object, const glm::vec3& euler);
// Heading about the world's vertical axis, from where the object's forward (+z) points; free of
// the Euler angles' folding past 90 degrees.
float WorldYaw(const Object& object);
// Euler angles (degrees) that turn an object's forward (+z) toward `direction`, y up.
glm::vec3 LookEuler(const glm::vec3& direction);

}  // namespace motion
}  // namespace sprout
