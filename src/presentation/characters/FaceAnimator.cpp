/*
 * Animates a single face layer in two independent ways: a sequence swaps its open and closed
 * pictures to blink, while Update moves the layer along a slow ellipse around its starting
 * position.
 */
#include "presentation/characters/FaceAnimator.h"

#include <cmath>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace sprout {

void FaceAnimator::Start() {
    // Taken once, so that Update offsets from a fixed point and the drift does not add up.
    if (face_material) base_position_ = face_material->object().transform.local_position;
    StartSequence(Blink());
}

Sequence FaceAnimator::Blink() {
    for (;;) {
        const bool allowed = allowed_to_blink;
        SetEyesState(false);
        // Clearing the flag ends the loop with the closed picture showing.
        if (!allowed) co_return;
        co_await Wait(0.1);
        SetEyesState(true);
        co_await Wait(blink_times[static_cast<size_t>(Random::LooksRange(0, static_cast<int>(blink_times.size())))]);
    }
}

void FaceAnimator::SetEyesState(bool open) {
    if (face_material) face_material->sprite = open ? eyes_opened_face : eyes_closed_face;
}

void FaceAnimator::Update() {
    const float t = static_cast<float>(Time::time);
    resulting_eyes_vector = {std::sin(0.5f * t) * max_eyes_x, std::cos(0.5f * t) * max_eyes_y};
    if (face_material)
        face_material->object().transform.local_position = base_position_ + glm::vec3(resulting_eyes_vector, 0.f);
}

}  // namespace sprout
