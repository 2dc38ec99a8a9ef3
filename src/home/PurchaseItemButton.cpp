#include "home/PurchaseItemButton.h"

#include "platform/engine/Animator.h"

namespace sprout {

void PurchaseItemButton::TintPricePanel(const glm::vec4& color) {
    if (price_panel) price_panel->color = color;
}

void PurchaseItemButton::ImplementReleaseStyle() {
    GenericButton::ImplementReleaseStyle();
    if (my_button_definition) TintPricePanel(my_button_definition->base_color);
}

void PurchaseItemButton::ImplementPressedStyle() {
    GenericButton::ImplementPressedStyle();
    if (my_button_definition) TintPricePanel(my_button_definition->pressed_color);
}

void PurchaseItemButton::ImplementDisabledStyle() {
    GenericButton::ImplementDisabledStyle();
    if (my_button_definition) TintPricePanel(my_button_definition->disabled_color);
}

// The base button's click event is not used: the owner hears the index instead.
void PurchaseItemButton::Clicked() {
    if (!button_enabled) return;
    if (!re_enable_after_click) enableButton(false);
    if (clicked_callback) {
        // A copy, so a callback that re-targets this button cannot pull the call out from under itself.
        IndexCallback callback = clicked_callback;
        callback(my_index);
    }
}

void PurchaseItemButton::ActivateWatchVideoIndicationStuff(bool activate) {
    if (button_animator) button_animator->SetEnabled(activate);
    for (Object* o : watch_video_indication_stuff)
        if (o) o->SetActive(activate);
}

void PurchaseItemButton::ForEachRef(RefVisitor& refs) {
    GenericButton::ForEachRef(refs);
    refs(button_animator, watch_video_indication_stuff, item_in_use_indication, price_panel, locked_indicator);
}

}  // namespace sprout
