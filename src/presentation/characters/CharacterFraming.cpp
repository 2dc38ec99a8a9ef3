/*
 * Computes world boxes around a character's face and upper body, projects them onto the canvas and
 * tests how much of them shows. The boxes come from the current transforms, so they must be taken
 * again after a move or a change of scale. An inactive character yields no box, so callers must
 * check the optional.
 */
#include "presentation/characters/CharacterFraming.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"

namespace sprout {
namespace {

constexpr float kChestBelowEyes = 2.2f;  // face heights (eyes to crown) from the eyes down
constexpr float kHalfWidth = 1.5f;       // face heights each side of the centre
// The mother's picture is 3 units tall on a 2 x 3 canvas: head and shoulders are its top half.
constexpr float kMotherBottom = 1.5f, kMotherTop = 2.9f, kMotherHalfWidth = 0.5f;

float ScaleOf(const Object& o) {
    // The length of the transformed y axis includes the parents' scale and does not change when
    // the object turns in the plane.
    const glm::mat4 m = o.LocalToWorld();
    return glm::length(glm::vec2(m[1].x, m[1].y));
}

}  // namespace

std::optional<WorldBox> ChildFaceAndUpperBody(const CharacterWidget& child) {
    const Object* head = child.head_pivot_transform;
    if (!head || !child.gameObject()->activeInHierarchy()) return std::nullopt;
    const glm::vec3 root = child.gameObject()->WorldPosition();
    const glm::vec3 crown = head->WorldPosition();
    // Stands in for a model without eye objects: a quarter unit below the crown, at the model's
    // scale.
    float eyes_y = crown.y - 0.25f * ScaleOf(*child.gameObject());
    if (!child.eyes.empty()) {
        float sum = 0.f;
        for (const Object* e : child.eyes) sum += e->WorldPosition().y;
        eyes_y = sum / static_cast<float>(child.eyes.size());
    }
    // The floor keeps the box from collapsing or turning over when the eyes sit at or above the
    // crown.
    const float face = std::max(0.05f, crown.y - eyes_y);
    WorldBox box;
    // Crown at 3.0 and eyes at 2.5 give a face of 0.5: the box is 1.5 wide and reaches down to
    // 1.4, or to the root if that is higher.
    box.min = {root.x - face * kHalfWidth, std::max(root.y, eyes_y - face * kChestBelowEyes)};
    box.max = {root.x + face * kHalfWidth, crown.y};
    return box;
}

std::optional<WorldBox> MotherFaceAndUpperBody(const MotherWidget& mother) {
    const Object* o = mother.gameObject();
    if (!o->activeInHierarchy()) return std::nullopt;
    const glm::vec3 root = o->WorldPosition();
    const float s = ScaleOf(*o);
    WorldBox box;
    // At scale 2 the box is 2 units wide and spans 3.0 to 5.8 above the root.
    box.min = {root.x - kMotherHalfWidth * s, root.y + kMotherBottom * s};
    box.max = {root.x + kMotherHalfWidth * s, root.y + kMotherTop * s};
    return box;
}

Rect OnCanvas(const WorldBox& box, const CameraView& view) {
    const glm::vec2 a = view.WorldToCanvas(box.min), b = view.WorldToCanvas(box.max);
    // Minimum and absolute difference keep the size positive even if an axis flips in the
    // projection.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool MostlyInView(const Rect& r) {
    const float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
    const float x1 = std::min(r.x + r.width, Canvas::kReferenceWidth);
    const float y1 = std::min(r.y + r.height, Canvas::kReferenceHeight);
    // Without the clamps, two negative overlaps would multiply into a positive area.
    const float inside = std::max(0.f, x1 - x0) * std::max(0.f, y1 - y0);
    return inside > 0.5f * r.width * r.height;
}

}  // namespace sprout
