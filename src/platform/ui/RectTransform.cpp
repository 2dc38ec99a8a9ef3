/*
 * Turns anchors, pivot, size and scale into rectangles on the reference canvas. FrameOf climbs the
 * layout parents up to a canvas or the root, then ChildFrame places each rect in its parent's
 * unscaled space and folds the scale into an offset and a factor. WorldRectOf maps the result to
 * canvas units. Nothing is cached, so each query walks the ancestors again.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/ui/Canvas.h"

namespace sprout {

namespace {
// The object whose rect this one is laid out in: nearest ancestor with a rect or a canvas.
const Object* LayoutParent(const Object* o) {
    for (const Object* p = o->parent(); p; p = p->parent())
        if (p->GetComponent<RectTransform>() || p->GetComponent<Canvas>()) return p;
    return nullptr;
}
Rect ReferenceRect() { return {0.f, 0.f, Canvas::kReferenceWidth, Canvas::kReferenceHeight}; }
}  // namespace

RectTransform::Frame RectTransform::CanvasFrame() { return Frame{ReferenceRect(), {0.f, 0.f}, {1.f, 1.f}}; }

RectTransform::Frame RectTransform::ChildFrame(const Frame& parent, const RectTransform& rt) {
    Frame f;
    f.local = rt.LocalRectIn(parent.local);
    glm::vec2 pivot_pos = f.local.Min() + f.local.Size() * rt.pivot;
    glm::vec2 s = rt.LocalScale();
    f.scale = parent.scale * s;
    // Scaling about the pivot sends local point q to pivot * (1 - s) + s * q, and the first term
    // goes into the offset. Under an unscaled parent, a pivot at 100 with scale 0.5 gives offset
    // 50, so local 200 lands at 150.
    f.offset = parent.offset + parent.scale * (pivot_pos * (glm::vec2(1.f) - s));
    return f;
}

Rect RectTransform::WorldRectOf(const Frame& f) {
    glm::vec2 a = f.offset + f.scale * f.local.Min();
    glm::vec2 b = f.offset + f.scale * f.local.Max();
    // A negative scale swaps the corners; sorting them keeps width and height from turning
    // negative.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform::Frame RectTransform::FrameOf(const Object* object) {
    if (!object || object->GetComponent<Canvas>()) return CanvasFrame();
    const Object* lp = LayoutParent(object);
    Frame parent = lp ? FrameOf(lp) : CanvasFrame();
    auto* rt = object->GetComponent<RectTransform>();
    // Pass-through object: children see the parent's rect.
    return rt ? ChildFrame(parent, *rt) : parent;
}

Rect RectTransform::LocalRectIn(const Rect& p) const {
    glm::vec2 amin = p.Min() + anchor_min * p.Size();
    glm::vec2 amax = p.Min() + anchor_max * p.Size();
    // With a parent 1000 wide, anchors 0 and 1, size_delta -100 and a centred pivot at position 0,
    // the width is 900, ref is 500 and the left edge is 50.
    glm::vec2 size = (amax - amin) + size_delta;
    glm::vec2 ref = glm::mix(amin, amax, pivot) + anchored_position;
    glm::vec2 min = ref - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::LocalRect() const { return FrameOf(gameObject()).local; }

Rect RectTransform::WorldRect() const { return WorldRectOf(FrameOf(gameObject())); }

// The offsets follow from anchors, size and pivot; setting one edge moves only that edge.
glm::vec2 RectTransform::OffsetMin() const { return anchored_position - size_delta * pivot; }
glm::vec2 RectTransform::OffsetMax() const { return anchored_position + size_delta * (glm::vec2(1.f) - pivot); }

void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 d = v - OffsetMin();
    // The size shrinks by d while the pivot moves by its share, which leaves OffsetMax unchanged.
    // With size 100, pivot 0.5 and position 0, moving min from -50 to -30 gives size 80 and
    // position 10, and max stays 50.
    size_delta -= d;
    anchored_position += d * (glm::vec2(1.f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 d = v - OffsetMax();
    size_delta += d;
    anchored_position += d * pivot;
}

void RectTransform::SetOffsets(float left, float bottom, float right, float top) {
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchor_min = min;
    anchor_max = max;
}

void RectTransform::Stretch() {
    SetAnchors({0.f, 0.f}, {1.f, 1.f});
    pivot = {0.5f, 0.5f};
    anchored_position = {0.f, 0.f};
    size_delta = {0.f, 0.f};
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // The pivot is kept, unlike in Stretch, so position says where the current pivot goes.
    SetAnchors(anchor, anchor);
    anchored_position = position;
    size_delta = size;
}

glm::vec2 RectTransform::LocalScale() const {
    if (!gameObject()) return {1.f, 1.f};
    return {gameObject()->transform.local_scale.x, gameObject()->transform.local_scale.y};
}

void RectTransform::SetLocalScale(glm::vec2 s) {
    if (!gameObject()) return;
    gameObject()->transform.local_scale.x = s.x;
    gameObject()->transform.local_scale.y = s.y;
}

}  // namespace sprout
