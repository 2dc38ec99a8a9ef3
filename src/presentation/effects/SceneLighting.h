#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace sprout {

// The scene's light as the 2D renderer sees it: an ambient tint shared by the world layer and
// lights with a colour and an intensity. Stage lighting changes animate these values.
struct SceneLighting {
    static glm::vec4 ambient_light;  // rgba 0..1
    static void Reset() { ambient_light = glm::vec4(1.f); }
};

class Light : public Behaviour<Light> {
  public:
    glm::vec4 color{1.f};
    float intensity = 1.f;
};

}  // namespace sprout
