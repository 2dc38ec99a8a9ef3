#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

class Scene;

struct Transform {
    glm::vec3 local_position{0.f};
    glm::vec3 local_euler{0.f};  // degrees
    glm::vec3 local_scale{1.f};
};

// A game object: a named node in a scene's hierarchy that owns its components and children.
class Object {
  public:
    // New active object under `parent`, or at the root of the scene being built (else the
    // active scene).
    static Object* Create(std::string name, Object* parent = nullptr);
    // Objects are made and dropped by the ten thousand in a life: their memory comes from a
    // pool.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;
    // Deep copy of `original` with its components and children, under `parent` (or at the
    // root beside the original). Copies wake up as any new object does.
    static Object* Instantiate(const Object& original, Object* parent = nullptr);
    // Deferred to the end of the frame.
    static void Destroy(Object* object);
    static void Destroy(Component* component);
    // Keeps the object's root alive across scene loads.
    static void DontDestroyOnLoad(Object* object);

    const std::string& name() const { return name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        ++tree_revision_;
    }
    // Moves whenever an object is added, removed, renamed or moved in the hierarchy, or a
    // component is added or removed: code that walks whole scenes often may keep what it found
    // until then (activity and enabled flags are not counted).
    static uint64_t TreeRevision() { return tree_revision_; }

    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroy_pending_; }

    Object* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: to the root of its scene), last among siblings.
    void SetParent(Object* parent, bool keep_world_position = false);
    size_t ChildCount() const { return children_.size(); }
    Object* Child(size_t i) const { return children_[i].get(); }
    std::vector<Object*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    Object* Root();
    Scene* scene() const { return scene_; }

    // "a/b/c" below this object (direct children by name at each step).
    Object* Find(std::string_view path) const;
    // First object named `name` anywhere below this one, depth first.
    Object* FindDescendant(std::string_view name) const;
    // "root/child/grandchild" from the scene root.
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (T* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(include_inactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, include_inactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    Transform transform;
    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::vec3 WorldPosition() const;
    void SetWorldPosition(const glm::vec3& p);

    std::weak_ptr<const int> LifeToken() const { return life_; }

    explicit Object(std::string name) : name_(std::move(name)) {}
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

  private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    void AttachComponent(std::unique_ptr<Component> c);
    void PropagateActivation(bool active);
    static void ActivateComponent(Component* c);
    static void DeactivateComponent(Component* c);
    std::unique_ptr<Object> Detach();
    void AdoptChild(std::unique_ptr<Object> child);
    void SetSceneRecursive(Scene* scene);
    static std::unique_ptr<Object> CloneTree(const Object& original, CloneMap& map, std::vector<Component*>& made);
    // `c` as a T when it is one and not being destroyed. One program holds one type_info per
    // type, so comparing addresses is an exact type test (comparing type_info objects compares
    // names on every mismatch); a final type needs no more, others fall back to a cast.
    template <typename T>
    static T* As(Component* c) {
        if (c->destroy_pending_) return nullptr;
        if (c->type_ == &typeid(T)) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>)
            return nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (auto& c : components_)
            if (T* t = As<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, include_inactive);
    }

    std::string name_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool destroy_pending_ = false;
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const int> life_ = NewLifeToken();
    static inline uint64_t tree_revision_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}

}  // namespace sprout
