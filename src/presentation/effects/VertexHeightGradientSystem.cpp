#include "presentation/effects/VertexHeightGradientSystem.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "presentation/effects/Motion.h"

namespace sprout {

void VertexHeightGradientSystem::setUp() {
    FAIL_IF_UNWIRED(target_mesh);
    verts = target_mesh->vertices;
    colors.assign(verts.size(), glm::vec4(0.f));
    // The bounds widen from their current values, so 0 stays inside them unless edited first.
    for (const glm::vec3& v : verts) {
        highest_point = std::max(highest_point, v.y);
        lowest_point = std::min(lowest_point, v.y);
        highest_point_horizontal = std::max(highest_point_horizontal, v.x);
        lowest_point_horizontal = std::min(lowest_point_horizontal, v.x);
    }
    std::fill(colors.begin(), colors.end(), glm::vec4(0.f, 0.f, 0.f, 1.f));
    target_mesh->colors = colors;
    setValues();
}

void VertexHeightGradientSystem::setValues() {
    if (!target_mesh || !enable_gradient) return;
    colors = target_mesh->colors;
    colors.resize(target_mesh->vertices.size(), glm::vec4(0.f, 0.f, 0.f, 1.f));
    const float top = lowest_point + (highest_point - lowest_point) * height_percentage;
    const float span = top - lowest_point;
    for (size_t i = 0; i < colors.size(); ++i) {
        const float y = target_mesh->vertices[i].y;
        // A zero span (height_percentage 0) makes a hard edge: the bottom colour up to the
        // lowest point, the top colour above it.
        const float t = span != 0.f ? (y - lowest_point) / span : (y > lowest_point ? 1.f : 0.f);
        colors[i] = motion::Lerp(bottom_color, top_color, t);
    }
    target_mesh->colors = colors;
}

void VertexHeightGradientSystem::MakeSolidColor(bool use_top_color) {
    std::fill(colors.begin(), colors.end(), use_top_color ? top_color : bottom_color);
    if (target_mesh) target_mesh->colors = colors;
}

}  // namespace sprout
