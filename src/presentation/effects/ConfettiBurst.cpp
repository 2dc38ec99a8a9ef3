/*
 * Throws the object's children outwards each time it is switched on, and switches it off when the
 * time is up. OnEnable records homes and launch velocities at the first full showing and reuses
 * them, because Update has moved the pieces by the next one. Update works out positions from the
 * elapsed time alone, so frame rate does not alter the paths.
 */
#include "presentation/effects/ConfettiBurst.h"

#include <algorithm>
#include <cmath>

#include "foundation/Accessibility.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sprout {

void ConfettiBurst::OnEnable() {
    // Reduce motion stills the pieces, not the sound.
    Audio::Instance().PlayEffect("confetti");
    if (Accessibility::ReduceMotion()) {
        gameObject()->SetActive(false);
        return;
    }
    if (!homes_known_) {
        for (size_t i = 0; i < gameObject()->ChildCount(); ++i) {
            Object* child = gameObject()->Child(i);
            auto* rt = child->GetComponent<RectTransform>();
            if (!rt) continue;
            glm::vec2 home = rt->anchored_position;
            float len = glm::length(home);
            // A piece within one unit of the centre has no clear direction and goes straight up.
            glm::vec2 out = len > 1.f ? home / len : glm::vec2(0.f, 1.f);
            glm::vec2 velocity = out * spread + glm::vec2(0.f, spread * 0.8f);
            if (ceiling >= 0.f && gravity > 0.f) {
                // Starting at a fifth of its home, a piece climbs velocity.y^2 / 2g before it falls.
                const float room = std::max(0.f, ceiling - home.y * 0.2f);
                // With ceiling 200, home.y 100 and gravity 900 the room is 180, which caps the
                // climb at about 569 units a second.
                velocity.y = std::min(velocity.y, std::sqrt(2.f * gravity * room));
            }
            bits_.push_back({rt, home, velocity});
            if (auto* img = child->GetComponent<Image>()) img->raycast_target = false;  // never in a tap's way
        }
        homes_known_ = true;
    }
    started_ = Time::time;
    Update();
}

void ConfettiBurst::Update() {
    const float t = static_cast<float>(Time::time - started_);
    if (t >= duration) {
        gameObject()->SetActive(false);
        return;
    }
    // Fully opaque for the first 60% of the duration, then fading evenly to nothing.
    const float fade = std::clamp(1.f - (t - duration * 0.6f) / (duration * 0.4f), 0.f, 1.f);
    for (Bit& b : bits_) {
        if (!b.rect) continue;
        b.rect->anchored_position = b.home * 0.2f + b.velocity * t - glm::vec2(0.f, 0.5f * gravity * t * t);
        if (auto* img = b.rect->GetComponent<Image>()) img->color.a = fade;
    }
}

}  // namespace sprout
