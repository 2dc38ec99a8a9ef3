#pragma once
#include <optional>

#include "platform/render/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace sprout {

class CharacterWidget;
class MotherWidget;

// The part of a character the player must see while a question is asked or the room is shown:
// the face and the upper body, in world units (min and max corners).
struct WorldBox {
    glm::vec2 min{0.f}, max{0.f};
};

// The child's: from the top of the head (the hat pivot) down past the chin to the chest, as
// wide as the face; measured from the rig, so it follows every age band's proportions.
std::optional<WorldBox> ChildFaceAndUpperBody(const CharacterWidget& child);
// The mother's: her head and shoulders, the upper part of her picture.
std::optional<WorldBox> MotherFaceAndUpperBody(const MotherWidget& mother);

// A world box as the camera shows it on the canvas.
Rect OnCanvas(const WorldBox& box, const CameraView& view);
// Whether most of the box is on the canvas (a character waiting off stage is not).
bool MostlyInView(const Rect& r);

}  // namespace sprout
