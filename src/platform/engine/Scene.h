#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sprout {

class Object;

// One loaded scene: a name and its root objects.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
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
    std::vector<std::unique_ptr<Object>> roots_;
};

}  // namespace sprout
