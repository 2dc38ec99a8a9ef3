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
    for (size_t i = o->ChildCount(); i-- > 0;)
        if (Object* hit = WalkBack(o->Child(i), false, test)) return hit;
    return test(o) ? o : nullptr;
}

// Every canvas that exists, in no order: a tap tests the canvases three times and the bot
// reads them every few frames, and finding them by walking whole scenes cost more than the
// tests. Never destroyed, so a canvas outliving the statics is still taken off.
std::vector<Canvas*>& Living() {
    static auto* living = new std::vector<Canvas*>;
    return *living;
}

// Where `scene` is among the engine's loaded scenes, or -1.
int SceneIndex(const std::vector<Scene*>& scenes, const Scene* scene) {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == scene) return static_cast<int>(i);
    return -1;
}
}  // namespace

Canvas::Canvas() : creation_index_(g_next_canvas++) { Living().push_back(this); }
Canvas::Canvas(const Canvas& other)
    : Behaviour<Canvas>(other), sort_order(other.sort_order), creation_index_(g_next_canvas++) {
    Living().push_back(this);
}
Canvas::~Canvas() {
    auto& living = Living();
    if (auto it = std::find(living.begin(), living.end(), this); it != living.end()) {
        *it = living.back();
        living.pop_back();
    }
}

std::vector<Canvas*> Canvas::Outermost(const Engine& engine) {
    const std::vector<Scene*> scenes = engine.Scenes();
    // Each outermost canvas with its place in the tree: the scene, then the sibling index of
    // every object from the root down.
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    for (Canvas* c : Living()) {
        Object* o = c->gameObject();
        const int scene = o ? SceneIndex(scenes, o->scene()) : -1;
        if (scene < 0) continue;
        bool nested = false;
        for (const Object* p = o->parent(); p && !nested; p = p->parent())
            nested = p->GetComponent<Canvas>() != nullptr;
        if (nested || o->GetComponent<Canvas>() != c) continue;  // the object's first canvas stands for it
        std::vector<int> place;
        for (const Object* p = o; p; p = p->parent()) place.push_back(p->SiblingIndex());
        place.push_back(scene);
        std::reverse(place.begin(), place.end());
        found.emplace_back(std::move(place), c);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (auto& [place, c] : found) out.push_back(c);
    return out;
}

std::vector<Canvas*> Canvas::InDrawOrder(const Engine& engine) {
    std::vector<Canvas*> out;
    const std::vector<Scene*> scenes = engine.Scenes();
    for (Canvas* c : Living())
        if (c->isActiveAndEnabled() && SceneIndex(scenes, c->gameObject()->scene()) >= 0) out.push_back(c);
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
