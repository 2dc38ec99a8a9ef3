#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

// Vertex positions and colours of a shape the authoring tools paint.
struct Mesh {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec4> colors;
};

// Authoring tool: paints a two-colour gradient by height into a mesh's vertex colours. No game
// flow runs it; shipped scenes carry the painted colours.
class VertexHeightGradientSystem : public Behaviour<VertexHeightGradientSystem> {
  public:
    glm::vec4 top_color{0.f};
    glm::vec4 bottom_color{0.f};
    std::shared_ptr<Mesh> target_mesh;
    std::vector<glm::vec3> verts;
    std::vector<glm::vec4> colors;
    bool enable_gradient = false;
    float highest_point = 0.f;
    float lowest_point = 0.f;
    float highest_point_horizontal = 0.f;
    float lowest_point_horizontal = 0.f;
    float height_percentage = 0.f;
    float width_percentage = 1.f;
    bool horizontal_mode = false;  // measured, but the colour follows height alone
    bool vertical_mode = true;     // not read

    void setUp();
    void setValues();
    void MakeSolidColor(bool use_top_color);
    void SaveEditedMesh() {}
};

}  // namespace sprout
