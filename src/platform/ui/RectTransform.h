#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace sprout {

// An axis-aligned rectangle in canvas units; (x, y) is the bottom-left corner (y grows up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// Layout rectangle of a UI element, placed inside the rect of the nearest ancestor that has
// one (objects without a RectTransform are passed through). The canvas object's rect is the
// whole reference canvas. Scale is the object's transform.local_scale (x, y), about the pivot.
class RectTransform final : public Behaviour<RectTransform> {
  public:
    glm::vec2 anchor_min{0.5f, 0.5f};  // fractions of the parent rect
    glm::vec2 anchor_max{0.5f, 0.5f};
    glm::vec2 anchored_position{0.f};    // pivot relative to the anchors' reference point
    glm::vec2 size_delta{100.f, 100.f};  // size beyond the anchors' span
    glm::vec2 pivot{0.5f, 0.5f};

    // Edge offsets from the anchors: min = (left, bottom), max = (right, top) as signed
    // distances (max is negative when the edge is inside the anchor).
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Inset distances, as an editor shows them: all zero with stretched anchors = fill parent.
    void SetOffsets(float left, float bottom, float right, float top);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Anchors at both corners of the parent with zero offsets.
    void Stretch();
    // Fixed size around a point anchor.
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

    glm::vec2 LocalScale() const;
    void SetLocalScale(glm::vec2 s);

    // This rect in the parent's (unscaled) space.
    Rect LocalRect() const;
    // This rect on the reference canvas, through every ancestor's scale.
    Rect WorldRect() const;

    // Frame of an object: canvas point = offset + scale * local point.
    struct Frame {
        Rect local;
        glm::vec2 offset{0.f};
        glm::vec2 scale{1.f};
    };
    static Frame FrameOf(const Object* object);
    // The frame of an element inside its layout parent's frame, and a frame's rect on the
    // canvas: lets a top-down walk lay out a whole tree in one pass.
    static Frame ChildFrame(const Frame& parent, const RectTransform& rt);
    static Rect WorldRectOf(const Frame& f);
    static Frame CanvasFrame();

  private:
    Rect LocalRectIn(const Rect& parent) const;
};

}  // namespace sprout
