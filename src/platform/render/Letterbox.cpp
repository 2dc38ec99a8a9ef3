/*
 * Fits the reference canvas whole into an output with one scale and a centring offset, then maps
 * points and rects both ways with a y flip.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace sprout {

Letterbox Letterbox::Fit(int out_w, int out_h) {
    Letterbox l;
    // At least one pixel each way keeps the scale above zero, since ToCanvas divides by it.
    float w = static_cast<float>(std::max(out_w, 1)), h = static_cast<float>(std::max(out_h, 1));
    l.scale = std::min(w / Canvas::kReferenceWidth, h / Canvas::kReferenceHeight);
    l.canvas_px = {Canvas::kReferenceWidth * l.scale, Canvas::kReferenceHeight * l.scale};
    l.offset = {(w - l.canvas_px.x) * 0.5f, (h - l.canvas_px.y) * 0.5f};
    return l;
}

glm::vec2 Letterbox::ToPixel(glm::vec2 c) const {
    return {offset.x + c.x * scale, offset.y + (Canvas::kReferenceHeight - c.y) * scale};
}

glm::vec2 Letterbox::ToCanvas(glm::vec2 p) const {
    return {(p.x - offset.x) / scale, Canvas::kReferenceHeight - (p.y - offset.y) / scale};
}

Rect Letterbox::ToPixelRect(const Rect& r) const {
    // The canvas rect's upper edge, y + height, becomes the smallest pixel y.
    glm::vec2 tl = ToPixel({r.x, r.y + r.height});
    return {tl.x, tl.y, r.width * scale, r.height * scale};
}

}  // namespace sprout
