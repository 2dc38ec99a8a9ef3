#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace sprout {

class Engine;

// Root of a UI tree laid out on the portrait reference canvas (1080 x 1920 units, origin at
// the bottom-left, y up). Canvases draw after the world layer, by sort_order, then by the
// order they were made; a canvas inside another one is drawn as a canvas of its own.
class Canvas final : public Behaviour<Canvas> {
  public:
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;

    int sort_order = 0;

    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;
    uint64_t creation_index() const { return creation_index_; }

    // The canvases of the loaded scenes that are inside no other canvas, shown or not, in the
    // scenes' tree order (depth first); one per object.
    static std::vector<Canvas*> Outermost(const Engine& engine);
    // Active, enabled canvases of every loaded scene, first drawn first.
    static std::vector<Canvas*> InDrawOrder(const Engine& engine);
    // Objects of this canvas in draw order (depth first; later = on top), skipping hidden
    // subtrees and nested canvases. The canvas object itself comes first.
    void ForEachObject(const std::function<void(Object*)>& fn) const;
    // The topmost of those objects for which `test` holds (searched from the top down), or null.
    Object* TopmostObject(const std::function<bool(const Object*)>& test) const;
    // The canvas an object is drawn on (nearest enabled canvas up the hierarchy), or null.
    static Canvas* Of(const Object* object);

  private:
    uint64_t creation_index_;
};

}  // namespace sprout
