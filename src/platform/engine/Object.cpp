// Game objects: the tree, activation and its hooks, components, copying a tree (Instantiate,
// with ForEachRef remapping) and deferred destruction. Everything in a scene is one of these.
#include "platform/engine/Object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace sprout {

namespace {
// Takes a stack back to the height it had, however the walk above it ends.
template <typename T>
struct StackMark {
    std::vector<T>& stack;
    size_t height;
    // Runs on the early returns too, so an abandoned walk leaves none of its entries for the walk
    // below it.
    ~StackMark() { stack.resize(height); }
};
}  // namespace

Object::~Object() {
    // Children and components go with their object; the engine has already called their hooks.
    children_.clear();
    components_.clear();
    ++tree_revision_;
}

void* Object::operator new(size_t size) {
    // A pool block fits exactly one Object, so any other size goes to the general heap. The delete
    // below makes the same test, which returns each block to where it came from.
    if (size != sizeof(Object)) return ::operator new(size);
    return BlockPool<sizeof(Object), alignof(Object)>::Take();
}

void Object::operator delete(void* p, size_t size) noexcept {
    if (size != sizeof(Object)) return ::operator delete(p);
    BlockPool<sizeof(Object), alignof(Object)>::Give(p);
}

// Sets the active flag directly instead of propagating it: a new object has no components or
// children yet, so there are no hooks to run. Without a parent it needs a current engine with a
// target scene.
Object* Object::Create(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(std::move(name));
    Object* raw = obj.get();
    if (parent) {
        parent->AdoptChild(std::move(obj));
        raw->active_in_hierarchy_ = parent->active_in_hierarchy_;
    } else {
        Scene* s = Engine::Current().TargetScene();
        raw->scene_ = s;
        s->roots_.push_back(std::move(obj));
        ++tree_revision_;
        raw->active_in_hierarchy_ = true;
    }
    return raw;
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    // The dynamic type, not Component: As<T> compares this address, so it must be set before Awake
    // can look components up.
    raw->type_ = &typeid(*raw);
    // Room for three from the first: most objects have one to three, and three take no more
    // of the heap than one.
    if (components_.empty()) components_.reserve(3);
    components_.push_back(std::move(c));
    ++tree_revision_;
    // On an inactive object the component stays asleep; Awake comes with the first activation that
    // reaches it.
    if (active_in_hierarchy_) ActivateComponent(raw);
}

// Awake runs once in a component's life, OnEnable once for each switch to active. Both flags are
// set before their hook is called, so a hook that activates the object again cannot run the same
// hook twice.
void Object::ActivateComponent(Component* c) {
    Object* o = c->object_;
    if (c->destroy_pending_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!o->active_in_hierarchy_) return;  // Awake hid its own object
    }
    // Read after Awake on purpose: Awake may have disabled the component, or a nested activation
    // may already have enabled it.
    if (c->enabled_ && !c->on_enable_called_) {
        c->on_enable_called_ = true;
        Engine::Current().RegisterUpdate(c);
        c->OnEnable();
    }
}

void Object::DeactivateComponent(Component* c) {
    // Pairs each OnDisable with an earlier OnEnable; a component that was never enabled gets
    // neither call.
    if (!c->on_enable_called_) return;
    c->on_enable_called_ = false;
    Engine::Current().UnregisterUpdate(c);
    c->OnDisable();
}

void Object::SetActive(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
    bool now = active && parent_active;
    // Hooks run only when the effective state changes. Switching on a child under an inactive
    // parent gives now == false, as before, so only active_self_ is recorded; the child wakes when
    // its parent does.
    if (now != active_in_hierarchy_) PropagateActivation(now);
}

void Object::PropagateActivation(bool active) {
    active_in_hierarchy_ = active;
    if (!active) {
        // Sequences stop before the first OnDisable runs, whether or not their component is
        // enabled.
        for (auto& c : components_) Engine::Current().StopAllSequences(c.get());
    }
    // Hooks may add or remove components and children: walk over copies and re-check. The
    // copies go on stacks kept for the whole game (a hook's own activation stacks its copies
    // above these and takes them off again), not in two new lists for every object.
    thread_local std::vector<Component*> component_stack;
    thread_local std::vector<Object*> child_stack;
    const size_t first_component = component_stack.size();
    const StackMark<Component*> components_mark{component_stack, first_component};
    for (auto& c : components_) component_stack.push_back(c.get());
    const size_t end_component = component_stack.size();
    // Indices, not iterators: a nested activation pushes onto the same stack and may reallocate
    // it. If this object holds entries 0 and 1, a nested one with three components uses 2 to 4,
    // then its mark cuts the stack back to 2.
    for (size_t i = first_component; i < end_component; ++i) {
        // The nested call that flipped the state has already walked this object, so going on would
        // apply the outdated state over the newer one.
        if (active_in_hierarchy_ != active) return;  // a hook flipped us back
        if (active)
            ActivateComponent(component_stack[i]);
        else
            DeactivateComponent(component_stack[i]);
    }
    if (active_in_hierarchy_ != active) return;
    const size_t first_child = child_stack.size();
    const StackMark<Object*> children_mark{child_stack, first_child};
    for (auto& c : children_) child_stack.push_back(c.get());
    const size_t end_child = child_stack.size();
    for (size_t i = first_child; i < end_child; ++i) {
        Object* ch = child_stack[i];
        // A hook may have moved the child to another parent since the copy was taken. A child that
        // is switched off itself is already inactive, and so is everything below it.
        if (ch->parent_ != this || !ch->active_self_) continue;
        if (ch->active_in_hierarchy_ != active) ch->PropagateActivation(active);
    }
}

// A separate list, so the caller may move or reorder children while looping over it.
std::vector<Object*> Object::Children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = SiblingIndex();
    if (cur < 0) return;
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    // Clamped after the removal, so the index is the final position: moving A to 1 in A, B, C
    // leaves B, C and gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
    ++tree_revision_;
}

// Any index past the end is clamped to it, so a huge one means last.
void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Object* Object::Root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Hands ownership to the caller, and dropping the result destroys the object. parent_ and scene_
// keep their old values until the caller sets them.
std::unique_ptr<Object> Object::Detach() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            auto self = std::move(list[i]);
            list.erase(list.begin() + i);
            ++tree_revision_;
            return self;
        }
    }
    return nullptr;
}

void Object::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

// Leaves the activation state alone; the callers bring it in line with the new parent afterwards.
void Object::AdoptChild(std::unique_ptr<Object> child) {
    child->parent_ = this;
    child->SetSceneRecursive(scene_);
    if (children_.empty()) children_.reserve(3);
    children_.push_back(std::move(child));
    ++tree_revision_;
}

void Object::SetParent(Object* parent, bool keep_world_position) {
    if (parent == parent_) {
        SetAsLastSibling();
        return;
    }
    // Starts at the new parent itself, so an object cannot be its own parent either. A loop would
    // own itself, cut off from the scene, and walks up the parents would never end.
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: \"" + name_ + "\" cannot become its own descendant");
            return;
        }
    // Must be read before Detach and the move, while the old parents still define it.
    glm::vec3 world = WorldPosition();
    auto self = Detach();
    if (!self) return;
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else {
        parent_ = nullptr;
        scene_->roots_.push_back(std::move(self));
        ++tree_revision_;
    }
    // Before the activation below, so that hooks already see the final position.
    if (keep_world_position) SetWorldPosition(world);
    bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
    bool now = active_self_ && parent_active;
    // Moving between two active parents changes nothing here and runs no hooks.
    if (now != active_in_hierarchy_) PropagateActivation(now);
}

// Takes the first live child with a matching name at each step and never backtracks. "a/b" looks
// for "a", then for "b" below it; if two children are called "a", only the first is searched. An
// empty path gives this object.
Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroy_pending_) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(cur);
}

Object* Object::FindDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name && !c->destroy_pending_) return c.get();
        // The whole subtree of one child comes before the next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (auto* f = c->FindDescendant(name)) return f;
    }
    return nullptr;
}

std::string Object::Path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

// The products apply from right to left: a point is scaled, turned about x, then y, then z, and
// moved last.
glm::mat4 Object::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.f), transform.local_position);
    // Most objects never turn: skip the rotations then (this runs for every sprite every frame).
    if (transform.local_euler.z != 0.f) m = glm::rotate(m, glm::radians(transform.local_euler.z), {0, 0, 1});
    if (transform.local_euler.y != 0.f) m = glm::rotate(m, glm::radians(transform.local_euler.y), {0, 1, 0});
    if (transform.local_euler.x != 0.f) m = glm::rotate(m, glm::radians(transform.local_euler.x), {1, 0, 0});
    return glm::scale(m, transform.local_scale);
}

glm::mat4 Object::LocalToWorld() const { return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix(); }

glm::vec3 Object::WorldPosition() const {
    if (!parent_) return transform.local_position;
    // Under parents that never turn (nearly always: cameras ask every frame) each matrix is a
    // scale and an offset, composed here without the full products. The sums are taken in the
    // order the products take them (the + 0.f are their zero terms), so the result is the same.
    constexpr int kMostParents = 32;
    const Object* chain[kMostParents];
    int n = 0;
    for (const Object* o = parent_; o; o = o->parent_) {
        // One turned parent, or a 33rd parent, sends the whole computation to the full matrices.
        // The object's own rotation and scale do not matter, since they leave its origin in place.
        if (n == kMostParents || o->transform.local_euler != glm::vec3(0.f))
            return glm::vec3(parent_->LocalToWorld() * glm::vec4(transform.local_position, 1.f));
        chain[n++] = o;
    }
    const Transform& root = chain[n - 1]->transform;
    glm::vec3 scale = root.local_scale, offset = root.local_position + 0.f;
    // From the root, the last entry, down to the direct parent at 0. With a root at 10 of scale 2
    // and a parent at 3 of scale 0.5, the offset becomes 2 * 3 + 10 = 16 and the scale 1; an
    // object at 4 is then at 20.
    for (int i = n - 2; i >= 0; --i) {
        const Transform& t = chain[i]->transform;
        offset = scale * t.local_position + 0.f + 0.f + offset;
        scale = scale * t.local_scale + 0.f;
    }
    return scale * transform.local_position + 0.f + 0.f + offset;
}

void Object::SetWorldPosition(const glm::vec3& p) {
    if (!parent_) {
        transform.local_position = p;
        return;
    }
    // Needs parents without a zero scale, since their matrix must have an inverse.
    transform.local_position = glm::vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(p, 1.f));
}

// Builds a sleeping copy: no hook runs, it belongs to no scene and it is inactive in the
// hierarchy. `map` collects pairs of original and copy, `made` the new components, both for
// Instantiate to finish the work.
std::unique_ptr<Object> Object::CloneTree(const Object& original, CloneMap& map, std::vector<Component*>& made) {
    auto copy = std::make_unique<Object>(original.name_);
    copy->active_self_ = original.active_self_;
    copy->transform = original.transform;
    map.Add(&original, copy.get());
    for (auto& c : original.components_) {
        if (c->destroy_pending_) continue;
        auto cc = c->Clone();
        // A component whose Clone gives null is left out of the copy.
        if (!cc) continue;
        cc->object_ = copy.get();
        cc->type_ = &typeid(*cc);
        map.Add(c.get(), cc.get());
        made.push_back(cc.get());
        copy->components_.push_back(std::move(cc));
    }
    for (auto& ch : original.children_) {
        if (ch->destroy_pending_) continue;
        auto cch = CloneTree(*ch, map, made);
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

Object* Object::Instantiate(const Object& original, Object* parent) {
    CloneMap map;
    std::vector<Component*> made;
    auto copy = CloneTree(original, map, made);
    RefVisitor remap(map);
    // Only after the whole tree is copied: a component may refer to an object that comes later in
    // the walk, which would not be in the map yet.
    for (Component* c : made) c->ForEachRef(remap);
    Object* raw = copy.get();
    if (!parent) parent = original.parent_;
    if (parent) {
        parent->AdoptChild(std::move(copy));
    } else {
        Scene* s = original.scene_ ? original.scene_ : Engine::Current().TargetScene();
        raw->SetSceneRecursive(s);
        s->roots_.push_back(std::move(copy));
        ++tree_revision_;
    }
    bool parent_active = raw->parent_ ? raw->parent_->active_in_hierarchy_ : true;
    // Last, so that Awake and OnEnable find the references remapped and the copy in its place. A
    // copy of a switched-off original stays asleep until SetActive.
    if (raw->active_self_ && parent_active) raw->PropagateActivation(true);
    return raw;
}

void Object::Destroy(Object* object) {
    if (object) Engine::Current().QueueDestroy(object);
}
void Object::Destroy(Component* component) {
    if (component) Engine::Current().QueueDestroy(component);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* root = object->Root();
    Scene* keep = Engine::Current().PersistentScene();
    if (root->scene_ == keep) return;
    // Detach searches the root list of scene_, so the scene may change only after it. The whole
    // tree moves, not just the given object, and no hooks run.
    auto self = root->Detach();
    root->SetSceneRecursive(keep);
    keep->roots_.push_back(std::move(self));
    ++tree_revision_;
}

}  // namespace sprout
