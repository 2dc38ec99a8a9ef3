#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "presentation/effects/SceneLighting.h"

namespace sprout {

// A one-second change of the ambient light and the main light's intensity, started by itself
// before the first frame and then switched off.
class LightAnimator : public Behaviour<LightAnimator> {
  public:
    Light* main_light = nullptr;
    double start_time = 0.0;
    float progress = 0.f;
    glm::vec4 start_color{1.f};
    glm::vec4 main_light_start_color{1.f};
    float main_light_start_intensity = 1.f;
    float main_light_end_intensity = 1.f;
    glm::vec4 end_color{1.f};

    // Kept for authored events; the change starts by itself.
    void TurnOnLights() {}

    void Start() override;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override { refs(main_light); }
};

}  // namespace sprout
