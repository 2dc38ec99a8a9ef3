/*
 * Switches a button between its styles on pointer events, runs its click action, and picks the
 * button that a back action presses. Pointer down, up and exit restyle the button only while it is
 * enabled; a click goes to Clicked, which may first disable the button and then plays the sound
 * and invokes the listeners. enableButton sets the flag and restyles at once, and SetUp ends with
 * it. Buttons registered through MakeBackAction share one static list, which PerformBack prunes
 * and searches.
 */
#include "presentation/ui_kit/GenericButton.h"

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDescription.h"

namespace sprout {
namespace {
// OnDestroy does not take a button out of this list; its entry stays until PerformBack finds the
// reference empty.
std::vector<Ref<GenericButton>>& BackButtons() {
    static std::vector<Ref<GenericButton>> buttons;
    return buttons;
}
}  // namespace

void GenericButton::MakeBackAction(int priority) {
    back_priority = priority;
    // A second call for the same button changes its priority and adds a duplicate entry, which
    // does not affect the choice in PerformBack.
    BackButtons().push_back(this);
}

std::string GenericButton::PerformBack() {
    EventSystem* events = EventSystem::Current();
    if (!events) return "no event system";
    auto& all = BackButtons();
    std::erase_if(all, [](const Ref<GenericButton>& b) { return !b.get(); });
    GenericButton* best = nullptr;  // the highest one a tap reaches
    GenericButton* held = nullptr;  // the highest one shown
    // One pass finds both candidates. With priorities 0, 1 and 2 shown and only the 2 out of a
    // tap's reach, `held` ends as the 2 and `best` as the 1, so the 1 is tapped. The strict
    // comparisons let the button registered first win a tie.
    for (const Ref<GenericButton>& ref : all) {
        GenericButton* b = ref.get();
        if (b->back_priority < 0 || !b->isActiveAndEnabled()) continue;
        if (!held || b->back_priority > held->back_priority) held = b;
        if (!b->button_enabled || !events->CanTap(b->gameObject())) continue;
        if (!best || b->back_priority > best->back_priority) best = b;
    }
    if (best) return events->TapAt(best->gameObject());
    if (!held) return "nothing to close here";
    // Why the highest one shown takes no tap now.
    const std::string path = EventSystem::ElementPath(held->gameObject());
    Object* cover = nullptr;
    const std::string why = events->Reach(held->gameObject(), &cover);
    // Movement is tested before the plain reason, so a button under a moving cover is reported as
    // waiting for an animation, with the reason from Reach in brackets. If Reach gives no reason,
    // the button itself is named as moving.
    if (DescribeElement(*held->gameObject()).value("animating", false) ||
        (cover && DescribeElement(*cover).value("animating", false)))
        return "an animation is in progress (" + (why.empty() ? path + " is moving" : why) + ")";
    if (!why.empty()) return why;
    return path + " does not take taps now";
}

void GenericButton::OnPointerDown(const PointerEvent&) {
    // Recorded for a disabled button too, so IsPressed follows the pointer and not the style on
    // show.
    pressed_ = true;
    if (button_enabled) ImplementPressedStyle();
}

void GenericButton::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    if (button_enabled) ImplementReleaseStyle();
}

void GenericButton::OnPointerClick(const PointerEvent&) { Clicked(); }

// Leaving the button looks like a release, and the pressed style does not return until the next
// pointer down or Pressed call.
void GenericButton::OnPointerExit(const PointerEvent&) {
    pressed_ = false;
    if (button_enabled) ImplementReleaseStyle();
}

// Runs again on each release, so the caption's padding is raised with max instead of added to.
// With a text_padding of (10, 10) and a normal holder position of (0, 6) it becomes at least (10,
// 16) and stays there. A larger padding is kept, even after a change to a style that asks for
// less.
void GenericButton::ImplementReleaseStyle() {
    FAIL_IF_UNWIRED(my_button_definition);
    const ButtonUIDefinition& d = *my_button_definition;
    if (Image* img = button_image.get()) {
        img->sprite = d.normal;
        if (d.tint_button) img->color = d.base_color;
        // Copying the whole shape also restores the offset that the pressed and disabled styles
        // overwrite.
        img->shape = d.shape;
    }
    if (d.tint_button)
        if (Label* label = button_text.get()) label->color = d.text_color_normal;
    if (RectTransform* holder = holder_rect_transform.get()) holder->anchored_position = d.normal_holder_position;
    // The caption keeps the style's padding from the face; the holder rides above the face by
    // its normal position (pressed, both sink alike), so the caption keeps that much more.
    if (Label* label = button_text.get(); label && (d.shape.text_padding.x > 0.f || d.shape.text_padding.y > 0.f))
        label->padding = glm::max(label->padding, d.shape.text_padding + glm::abs(d.normal_holder_position));
}

void GenericButton::ImplementPressedStyle() {
    FAIL_IF_UNWIRED(my_button_definition);
    const ButtonUIDefinition& d = *my_button_definition;
    if (Image* img = button_image.get()) {
        img->sprite = d.pressed;
        if (d.tint_button) img->color = d.pressed_color;
        img->shape = d.shape;
        // Must come after the shape is copied, since the copy would replace this offset.
        img->shape.offset = d.pressed_offset;
    }
    if (RectTransform* holder = holder_rect_transform.get()) holder->anchored_position = d.pressed_holder_position;
}

void GenericButton::ImplementDisabledStyle() {
    FAIL_IF_UNWIRED(my_button_definition);
    const ButtonUIDefinition& d = *my_button_definition;
    if (Image* img = button_image.get()) {
        img->sprite = d.disabled;
        if (d.tint_button) img->color = d.disabled_color;
        img->shape = d.shape;
        img->shape.offset = d.pressed_offset;
    }
    // Pushed in, like a pressed button.
    if (RectTransform* holder = holder_rect_transform.get()) holder->anchored_position = d.pressed_holder_position;
}

void GenericButton::Clicked() {
    // OnPointerClick forwards clicks without a check, so this is where a disabled button ignores
    // them.
    if (!button_enabled) return;
    // Disable first, so a listener that re-enables the button has the last word.
    if (!re_enable_after_click) enableButton(false);
    if (play_click_sound) Audio::Instance().PlayEffect("tap");
    m_MyEvent.Invoke();
}

// The caption's colour is set after the style because the disabled style leaves the label alone
// and the release style colours it only when tint_button is set. Without a definition the caption
// keeps its colour.
void GenericButton::enableButton(bool enable) {
    button_enabled = enable;
    if (enable)
        ImplementReleaseStyle();
    else
        ImplementDisabledStyle();
    if (my_button_definition)
        if (Label* label = button_text.get())
            label->color = enable ? my_button_definition->text_color_normal : my_button_definition->text_color_disabled;
}

void GenericButton::SetUp(std::string text, std::string_view image,
                          std::shared_ptr<const ButtonUIDefinition> button_definition, std::function<void()> action,
                          bool enabled) {
    if (image.empty()) {
        if (Image* extra = button_additional_image.get()) extra->gameObject()->SetActive(false);
        if (Label* label = button_text.get()) label->gameObject()->SetActive(true);
    } else {
        if (Label* label = button_text.get()) label->gameObject()->SetActive(false);
        if (Image* extra = button_additional_image.get()) {
            extra->gameObject()->SetActive(true);
            extra->sprite = std::string(image);
        }
    }
    // Clearing first keeps a reused button from running its former action along with the new one.
    m_MyEvent.RemoveAllListeners();
    if (action) m_MyEvent.AddListener(std::move(action));
    // Has to precede enableButton, which draws from the definition; a null argument keeps the one
    // already set.
    if (button_definition) my_button_definition = std::move(button_definition);
    if (Label* label = button_text.get()) label->SetText(std::move(text));
    enableButton(enabled);
}

// Changes only the look: pressed_ stays as it was, so IsPressed does not report these calls.
void GenericButton::Pressed() {
    if (button_enabled) ImplementPressedStyle();
}

void GenericButton::Released() {
    if (button_enabled) ImplementReleaseStyle();
}

// Does nothing while no definition is assigned. The enabled flag is not consulted, so a disabled
// button is drawn in its normal style as well.
void GenericButton::ApplyAuthoredStyle() {
    if (my_button_definition) ImplementReleaseStyle();
}

void GenericButton::OnDestroy() { m_MyEvent.RemoveAllListeners(); }

void GenericButton::ForEachRef(RefVisitor& refs) {
    refs(button_image, holder_rect_transform, button_text, button_additional_image);
}

}  // namespace sprout
