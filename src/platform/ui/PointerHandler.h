#pragma once
#include <glm/glm.hpp>

namespace sprout {

// Mouse is pointer -1; touches use small non-negative ids.
struct PointerEvent {
    glm::vec2 position{0.f};  // canvas units, y up
    int pointer_id = -1;
};

// Any component can take pointer events by also deriving from this. The event system sends
// them to the first object (the hit one or an ancestor) that has an enabled handler.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // While pressed: the pointer left the object, or came back onto it.
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
};

}  // namespace sprout
