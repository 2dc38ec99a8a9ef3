#pragma once
#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

class ObjectRevealWidget;

// The scene object that shows one item: a room decoration or a hat on the child.
class PlaceableObject : public Behaviour<PlaceableObject> {
  public:
    PlaceableObjectID object_id = PlaceableObjectID::NONE;
    ObjectRevealWidget* my_object_reveal_widget = nullptr;
    Object* reveal_effect = nullptr;
    Object* attachment_point = nullptr;  // where the child sits when this is a bed

    // Shows the object, replaying the reveal's scale-in (animated or a jump to full size);
    // the reveal effect plays only for an animated activation.
    void Activate(bool activation_animation);
    void Deactivate();

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
