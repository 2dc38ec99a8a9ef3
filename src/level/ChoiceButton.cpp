#include "level/ChoiceButton.h"

#include "level/ChoicesWidget.h"
#include "platform/ui/Label.h"

namespace sprout {

void ChoiceButton::SetUpMode(ChoiceDataType type) {
    const bool premium = type == ChoiceDataType::rewarded_video;
    if (Object* o = shine.get()) o->SetActive(premium);
    if (Object* o = top_right_icon.get()) o->SetActive(premium);
    if (Object* o = top_right_sparkle.get()) o->SetActive(premium);
    if (Animator* a = animator.get()) a->SetEnabled(premium);
    // A premium answer's caption keeps clear of the video mark on its top-right corner.
    if (Label* caption = button_text.get()) caption->padding.x = premium ? marked_caption_inset : caption_inset;
}

// The lock is tested before the base class handles the tap, so the base handling runs before
// ChoiceMade sets already_answered.
void ChoiceButton::Clicked() {
    if (!button_enabled) return;
    ChoicesWidget* widget = choices_widget.get();
    // While an answer is being processed a tap changes nothing, not even this button's state.
    if (widget && widget->already_answered) return;
    GenericButton::Clicked();
    if (widget) widget->ChoiceMade(choice_index);
}

void ChoiceButton::ForEachRef(RefVisitor& refs) {
    GenericButton::ForEachRef(refs);
    refs(animator, shine, top_right_icon, top_right_sparkle, pattern_image, choices_widget);
}

}  // namespace sprout
