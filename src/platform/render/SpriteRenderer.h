#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

// A picture in the world layer, placed by its object's transform and seen through the camera.
class SpriteRenderer final : public Behaviour<SpriteRenderer> {
  public:
    std::string sprite;           // art path below content/art
    glm::vec4 color{1.f};         // tint, rgba 0..1
    glm::vec2 size{1.f, 1.f};     // world units, before the transform's scale
    glm::vec2 pivot{0.5f, 0.5f};  // the point of the picture at the object's position
    int sorting_order = 0;        // higher draws on top; ties keep hierarchy order
    bool flip_x = false;
    // Pictures drawn at this renderer's box later (a character's other faces and poses): a window
    // has them rasterised while the picture shows, before the camera moves.
    std::vector<std::string> alternates;
};

}  // namespace sprout
