#include "level/ChoiceButton.h"

#include "level/ChoicesWidget.h"

namespace sprout {

void ChoiceButton::SetUpMode(ChoiceDataType type) {
    const bool premium = type == ChoiceDataType::rewarded_video;
    if (Object* o = shine.get()) o->SetActive(premium);
    if (Object* o = top_right_icon.get()) o->SetActive(premium);
    if (Object* o = top_right_sparkle.get()) o->SetActive(premium);
    if (Animator* a = animator.get()) a->SetEnabled(premium);
}

void ChoiceButton::Clicked() {
    if (!button_enabled) return;
    ChoicesWidget* widget = choices_widget.get();
    // While an answer is being processed a tap changes nothing, not even this button's state.
    if (widget && widget->already_answered) return;
    GenericButton::Clicked();
    if (widget) widget->ChoiceMade(choice_index);
}

void ChoiceButton::RemapReferences(const CloneMap& map) {
    GenericButton::RemapReferences(map);
    animator = map.Map(animator.get());
    shine = map.Map(shine.get());
    top_right_icon = map.Map(top_right_icon.get());
    top_right_sparkle = map.Map(top_right_sparkle.get());
    pattern_image = map.Map(pattern_image.get());
    choices_widget = map.Map(choices_widget.get());
}

}  // namespace sprout
