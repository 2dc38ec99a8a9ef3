/*
 * Holds the one shared ambient tint, which starts as opaque white.
 */
#include "presentation/effects/SceneLighting.h"

namespace sprout {

glm::vec4 SceneLighting::ambient_light{1.f};

}  // namespace sprout
