#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

// A constant spin: degrees per second per unit of speed about each local axis.
class ContinuousRotationWidget : public Behaviour<ContinuousRotationWidget> {
  public:
    Object* thing_to_rotate = nullptr;
    std::vector<glm::vec2> rotation_curve;  // authored with the widget, not read
    float speed = 1.f;
    glm::vec3 rotation_axis{0.f};

    void Update() override;
    void ForEachRef(RefVisitor& refs) override { refs(thing_to_rotate); }
};

}  // namespace sprout
