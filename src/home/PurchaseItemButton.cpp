#include "home/PurchaseItemButton.h"

#include "platform/engine/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutMark.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout {

void PurchaseItemButton::TintPricePanel(const glm::vec4& color) {
    if (price_panel) price_panel->color = color;
}

// The price sits on a white badge, pressed a little darker, so it reads on every style.
void PurchaseItemButton::ImplementReleaseStyle() {
    GenericButton::ImplementReleaseStyle();
    TintPricePanel(glm::vec4(1.f));
    if (selection_ring) selection_ring->gameObject()->SetActive(false);
    if (Label* label = button_text.get(); label && caption_color) label->color = *caption_color;
}

void PurchaseItemButton::ImplementPressedStyle() {
    GenericButton::ImplementPressedStyle();
    TintPricePanel(glm::vec4(0.9f, 0.9f, 0.9f, 1.f));
}

void PurchaseItemButton::ImplementDisabledStyle() {
    if (selection_ring) {
        // Selected: the normal look, ringed.
        GenericButton::ImplementReleaseStyle();
        TintPricePanel(glm::vec4(1.f));
        selection_ring->gameObject()->SetActive(true);
        return;
    }
    GenericButton::ImplementDisabledStyle();
    if (my_button_definition) TintPricePanel(my_button_definition->disabled_color);
}

void PurchaseItemButton::enableButton(bool enable) {
    GenericButton::enableButton(enable);
    Label* label = button_text.get();
    if (!label || !my_button_definition) return;
    if (caption_color)
        label->color = *caption_color;
    else if (!enable && selection_ring)
        label->color = my_button_definition->text_color_normal;
}

void PurchaseItemButton::AddSelectionRing(PurchaseItemButton* button) {
    if (!button) return;
    Object* ring = Object::Create("SelectionRing", button->gameObject());
    auto* rt = ring->AddComponent<RectTransform>();
    rt->Stretch();
    rt->SetOffsets(-12.f, -12.f, -12.f, -12.f);
    auto* image = UiStyle::Apply(ring->AddComponent<Image>(), UiStyle::kRing, glm::vec4(1.f));
    image->raycast_target = false;
    // A hollow frame around the button: drawn over it on purpose, it hides none of it.
    ring->AddComponent<LayoutMark>()->role = LayoutMark::Role::Decoration;
    ring->SetActive(false);
    button->selection_ring = image;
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
    refs(button_animator, watch_video_indication_stuff, item_in_use_indication, price_panel, locked_indicator,
         selection_ring);
}

}  // namespace sprout
