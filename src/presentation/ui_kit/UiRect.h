#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/engine/FieldRule.h"

namespace sprout {

class Object;
class RectTransform;
namespace UiKitFactory {
struct ButtonSpec;
}

// Where one UI rect stands, as a layout file gives it (canvas units, +y up): anchored at a point
// of its parent (or stretched between two), its pivot at the anchor unless given, `position`
// from the anchor to the pivot.
struct UiRect {
    glm::vec2 anchor{0.5f};
    std::optional<glm::vec2> anchor_max;  // stretched: the other anchor
    std::optional<glm::vec2> pivot;
    glm::vec2 position{0.f}, size{0.f};

    void ApplyTo(RectTransform& rect) const;
    // A button made here: its anchor, position and size.
    void ApplyTo(UiKitFactory::ButtonSpec& spec) const;
    // A new UI object of that name under `parent`, placed here.
    Object* Make(std::string name, Object* parent) const;
    template <typename Field>
    static void ForEachField(Field&& field) {
        field("anchor", &UiRect::anchor, FieldRule::Required());
        field("anchor_max", &UiRect::anchor_max);
        field("pivot", &UiRect::pivot);
        field("position", &UiRect::position);
        field("size", &UiRect::size, FieldRule::Required());
    }
};

}  // namespace sprout
