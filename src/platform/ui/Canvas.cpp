/*
 * Orders the active canvases for drawing and walks the objects of one canvas forwards for drawing
 * or backwards for hit tests. Both walks skip inactive subtrees and stop at nested enabled
 * canvases, so an object belongs to one canvas at a time and the two orders mirror each other.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace sprout {

namespace {
uint64_t g_next_canvas = 0;

bool IsCanvasRoot(const Object* o) {
    auto* c = o->GetComponent<Canvas>();
    return c && c->enabled();
}

void Walk(Object* o, bool is_root, const std::function<void(Object*)>& fn) {
    if (!o->activeInHierarchy()) return;
    if (!is_root && IsCanvasRoot(o)) return;  // drawn as its own canvas
    fn(o);
    for (size_t i = 0; i < o->ChildCount(); ++i) Walk(o->Child(i), false, fn);
}

// Walk's order backwards: the last child's subtree first, the object itself last.
Object* WalkBack(Object* o, bool is_root, const std::function<bool(const Object*)>& test) {
    if (!o->activeInHierarchy()) return nullptr;
    if (!is_root && IsCanvasRoot(o)) return nullptr;
    // Counts down on an unsigned index: the test runs before the decrement takes effect, so zero
    // children end the loop at once.
    for (size_t i = o->ChildCount(); i-- > 0;)
        if (Object* hit = WalkBack(o->Child(i), false, test)) return hit;
    return test(o) ? o : nullptr;
}
}  // namespace

Canvas::Canvas() : creation_index_(g_next_canvas++) {}
// A copy takes a new index instead of its source's, so with equal sort_order it draws after the
// source.
Canvas::Canvas(const Canvas& other)
    : Behaviour<Canvas>(other), sort_order(other.sort_order), creation_index_(g_next_canvas++) {}

std::vector<Canvas*> Canvas::InDrawOrder(const Engine& engine) {
    std::vector<Canvas*> out;
    for (Scene* s : engine.Scenes())
        for (Object* root : s->Roots())
            for (Canvas* c : root->GetComponentsInChildren<Canvas>())
                if (c->isActiveAndEnabled()) out.push_back(c);
    // Canvases given as (sort_order, index) (1,0), (0,2), (0,1) come out as (0,1), (0,2), (1,0).
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
        return a->creation_index_ < b->creation_index_;
    });
    return out;
}

void Canvas::ForEachObject(const std::function<void(Object*)>& fn) const {
    // Passing true for the root keeps the walk from stopping at this canvas itself.
    if (gameObject()) Walk(gameObject(), true, fn);
}

Object* Canvas::TopmostObject(const std::function<bool(const Object*)>& test) const {
    return gameObject() ? WalkBack(gameObject(), true, test) : nullptr;
}

Canvas* Canvas::Of(const Object* object) {
    for (const Object* o = object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

}  // namespace sprout
