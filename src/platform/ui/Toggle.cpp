/*
 * Flips the state on a click and shows or hides the graphic to match. The graphic is updated
 * before the listeners run, so they find both in agreement.
 */
#include "platform/ui/Toggle.h"

namespace sprout {

void Toggle::SetIsOn(bool on) {
    if (on == is_on) return;
    is_on = on;
    SyncGraphic();
    on_value_changed.Invoke(is_on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    is_on = on;
    SyncGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!interactable || !isActiveAndEnabled()) return;
    SetIsOn(!is_on);
}

void Toggle::SyncGraphic() {
    if (Object* g = graphic.get(); g && g->activeSelf() != is_on) g->SetActive(is_on);
}

}  // namespace sprout
