/*
 * Tracks whether a pointer holds the button down, and passes a click to the listeners only while
 * the button is interactable, active and enabled.
 */
#include "platform/ui/Button.h"

namespace sprout {

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    on_click.Invoke();
}

void Button::OnPointerDown(const PointerEvent&) { pressed_ = interactable; }
void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }
void Button::OnPointerClick(const PointerEvent&) { Click(); }
void Button::OnPointerExit(const PointerEvent&) { pressed_ = false; }
// Sliding back onto the button presses it again, unless it has stopped being interactable
// meanwhile.
void Button::OnPointerEnter(const PointerEvent&) { pressed_ = interactable; }

}  // namespace sprout
