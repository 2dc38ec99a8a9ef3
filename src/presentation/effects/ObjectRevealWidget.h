#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace sprout {

// Pops an object in: scales `thing_to_scale` from `start_scale` to `end_scale` over `duration`
// each time the component is enabled, then switches itself off.
class ObjectRevealWidget : public Behaviour<ObjectRevealWidget> {
  public:
    bool animated_activation = true;
    float progress = 0.f;
    double start_time = 0.0;
    float duration = 0.5f;
    glm::vec3 start_scale{0.f};
    glm::vec3 end_scale{0.f};
    Object* thing_to_scale = nullptr;

    void OnEnable() override;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override { refs(thing_to_scale); }
};

}  // namespace sprout
