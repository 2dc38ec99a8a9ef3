#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace sprout {

// A clickable element. A button that is not interactable still catches the pointer (nothing
// behind it gets the click) but calls no listener.
class Button : public Behaviour<Button>, public PointerHandler {
  public:
    bool interactable = true;
    UiEvent<> on_click;

    int AddListener(std::function<void()> fn) { return on_click.AddListener(std::move(fn)); }
    void RemoveAllListeners() { on_click.RemoveAllListeners(); }
    // A click: calls the listeners when interactable and enabled.
    void Click();
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;
    void OnPointerEnter(const PointerEvent&) override;
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace sprout
