#pragma once
#include <glm/glm.hpp>

#include "platform/ui/RectTransform.h"

namespace sprout {

// How the reference canvas sits in a window of out_w x out_h pixels: scaled to fit whole,
// centred, with bars on the long sides.
struct Letterbox {
    float scale = 0.5f;        // pixels per canvas unit
    glm::vec2 offset{0.f};     // pixel position of the canvas's top-left corner
    glm::vec2 canvas_px{0.f};  // canvas size in pixels

    static Letterbox Fit(int out_w, int out_h);
    // Canvas units (y up) to window pixels (y down), and back.
    glm::vec2 ToPixel(glm::vec2 canvas) const;
    glm::vec2 ToCanvas(glm::vec2 pixel) const;
    // x, y = top-left pixel of a canvas rect.
    Rect ToPixelRect(const Rect& canvas) const;
};

}  // namespace sprout
