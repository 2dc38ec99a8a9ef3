#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace sprout {

// Circles `thing_to_move` around this object: the object turns, a child point turns with it,
// and the moved thing follows that point while facing `look_towards`.
class MoveCharacterAround : public Behaviour<MoveCharacterAround> {
  public:
    Object* thing_to_move = nullptr;
    Object* rotated_reference_point = nullptr;  // a child of this object
    glm::vec3 rotation_amount{0.f};             // degrees per second about each local axis
    Object* look_towards = nullptr;
    float rotation_speed = 1.f;

    void Update() override;
    void ForEachRef(RefVisitor& refs) override { refs(thing_to_move, rotated_reference_point, look_towards); }
};

}  // namespace sprout
