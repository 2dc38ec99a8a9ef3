#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sprout {

class Object;

// One loaded scene: a name and its root objects.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)), serial_(++made_) {}
    ~Scene();
    const std::string& name() const { return name_; }
    // A number no other scene of this run has had: tells a new scene from one it replaced in
    // the same memory.
    uint64_t serial() const { return serial_; }
    size_t RootCount() const { return roots_.size(); }
    Object* Root(size_t i) const { return roots_[i].get(); }
    std::vector<Object*> Roots() const;
    // "root/child/..." from one of this scene's roots.
    Object* Find(std::string_view path) const;
    // First object with this name anywhere in the scene.
    Object* FindByName(std::string_view name) const;

  private:
    friend class Object;
    friend class Engine;
    std::string name_;
    uint64_t serial_;
    std::vector<std::unique_ptr<Object>> roots_;
    static inline uint64_t made_ = 0;
};

}  // namespace sprout
