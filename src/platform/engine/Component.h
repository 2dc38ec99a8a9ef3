#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/engine/BlockPool.h"
#include "platform/engine/Sequence.h"

namespace sprout {

class Object;
class RefVisitor;

// Maps originals to their copies while an object tree is copied, so a copied component
// can point at the copies of things inside the same tree.
class CloneMap {
  public:
    void Add(const void* original, void* copy) { map_[original] = copy; }
    template <typename T>
    T* Map(T* p) const {
        if (!p) return nullptr;
        auto it = map_.find(static_cast<const void*>(p));
        return it == map_.end() ? p : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<const void*, void*> map_;
};

// Base of every game component. Derive from Behaviour<YourType> so copies work.
//
// Lifecycle, called by the engine:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, at the start of the frame after it was first enabled
//   Update     every frame while enabled and active (after Start)
//   OnDisable  each time it stops being enabled-and-active, and before destruction
//   OnDestroy  once, at the end of the frame in which it was destroyed (only if it woke up)
class Component {
  public:
    Component() = default;
    // Copies carry authored fields only; runtime state starts fresh.
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Copy of this component for Object::Instantiate; nullptr when the type cannot be copied.
    virtual std::unique_ptr<Component> Clone() const;
    // Names every reference member once, as `refs(a, b, list_of_c)`: raw pointers, Refs, and
    // lists of either. A tree copy hands each copied component a visitor that points the
    // references into the copied tree at the copies; runtime state that a copy starts without
    // goes through `refs.Fresh(member)`. A derived component calls its base's list first.
    virtual void ForEachRef(RefVisitor&) {}

    Object* gameObject() const { return object_; }
    Object& object() const { return *object_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsStarted() const { return started_; }

    template <typename T>
    T* GetComponent() const;

    // Starts a timed sequence owned by this component; runs it at once up to its first wait.
    // Refused (logged, returns 0) while the object is inactive.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    int RunningSequences() const { return sequence_count_; }

    // Calls `fn` after `delay` seconds of game time (at the earliest on the next frame).
    void Invoke(double delay, std::function<void()> fn);
    void CancelInvoke();

    std::weak_ptr<const int> LifeToken() const { return life_; }

    // The component's own type, taken once when it is attached: type tests compare this
    // address, never the type's name.
    const std::type_info& Type() const { return type_ ? *type_ : typeid(*this); }

  private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    const std::type_info* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool on_enable_called_ = false;  // enabled-and-active as far as hooks are concerned
    bool destroy_pending_ = false;
    int update_index_ = -1;
    int sequence_count_ = 0;
    std::shared_ptr<const int> life_ = NewLifeToken();
};

template <typename D>
class Behaviour : public Component {
  public:
    std::unique_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<D>) {
            return std::make_unique<D>(static_cast<const D&>(*this));
        } else {
            return Component::Clone();
        }
    }
};

// A pointer that reads as null once its target is destroyed.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) : p_(p) {  // NOLINT: implicit on purpose
        if (p) token_ = p->LifeToken();
    }
    T* get() const { return token_.expired() ? nullptr : p_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

  private:
    T* p_ = nullptr;
    std::weak_ptr<const int> token_;
};

// What Component::ForEachRef is given while a tree is copied: each named reference that points
// into the original tree is pointed at the copy; one that points elsewhere is kept.
class RefVisitor {
  public:
    explicit RefVisitor(const CloneMap& map) : map_(map) {}

    template <typename... Members>
    void operator()(Members&... members) {
        (Visit(members), ...);
    }

    // A member the copy starts without (made at run time, or a cache): set to `fresh`.
    template <typename T>
    void Fresh(T& member, T fresh = T{}) {
        member = std::move(fresh);
    }

  private:
    template <typename T>
    void Visit(T*& p) {
        p = map_.Map(p);
    }
    template <typename T>
    void Visit(Ref<T>& r) {
        r = map_.Map(r.get());
    }
    template <typename List>
    requires requires(List& list) { list.begin(); }
    void Visit(List& list) {
        for (auto& element : list) Visit(element);
    }

    const CloneMap& map_;
};

}  // namespace sprout

// Object needs Component complete; Component::GetComponent is defined at the end of Object.h.
#include "platform/engine/Object.h"
