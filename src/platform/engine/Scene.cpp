/*
 * Resolves paths and names by trying the roots in order and passing the deeper search to Object.
 * The pointers handed out do not own anything, since roots_ holds the objects.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Object.h"

namespace sprout {

Scene::~Scene() { roots_.clear(); }

std::vector<Object*> Scene::Roots() const {
    std::vector<Object*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

Object* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head || r->IsDestroyPending()) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a miss moves on to the next: "a/b" asks each live root "a"
        // for "b".
        if (auto* f = r->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

Object* Scene::FindByName(std::string_view name) const {
    for (auto& r : roots_) {
        if (r->name() == name && !r->IsDestroyPending()) return r.get();
        if (auto* f = r->FindDescendant(name)) return f;
    }
    return nullptr;
}

}  // namespace sprout
