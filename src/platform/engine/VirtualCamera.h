#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace sprout {

// A virtual camera: a pose the camera brain can take. The newest enabled one (highest
// priority first) is live; the brain blends to it.
class VirtualCamera : public Behaviour<VirtualCamera> {
  public:
    int priority = 10;
    float ortho_size = 5.f;       // half the visible height, in world units
    float noise_amplitude = 0.f;  // handheld shake; 0 = steady
    Ref<Object> look_at;          // optional target to centre on

    void OnEnable() override;
    void OnDisable() override;
    void ForEachRef(RefVisitor& refs) override;

    uint64_t activation_stamp() const { return activation_stamp_; }

  private:
    uint64_t activation_stamp_ = 0;
};

}  // namespace sprout
