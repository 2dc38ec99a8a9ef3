#pragma once
#include <glm/glm.hpp>

namespace sprout {

// Something drawn on a canvas (image, label). Only graphics with raycast_target catch pointers.
class Graphic {
  public:
    virtual ~Graphic() = default;
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};  // rgba 0..1
    bool raycast_target = true;
};

}  // namespace sprout
