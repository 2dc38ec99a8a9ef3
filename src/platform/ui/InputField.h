#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace sprout {

class Label;

// A one-line text field. A click focuses it and shows a caret at the end; a click on the
// focused field selects its whole text (the field's background shows it), which the next
// typing replaces and Backspace clears. Typing appends (up to character_limit characters,
// 0 = no limit); Enter submits; a press elsewhere ends the edit. A password field shows a dot
// for every character.
class InputField : public Behaviour<InputField>, public PointerHandler {
  public:
    std::string text;
    int character_limit = 0;
    bool interactable = true;
    bool password = false;
    // The caret blinks unless the player asked for reduced motion (then it stays lit).
    static inline bool blink_caret = true;
    Ref<Label> text_label;    // shows the text (as plain text, never as tags)
    Ref<Object> placeholder;  // shown while the text is empty
    UiEvent<const std::string&> on_value_changed;
    UiEvent<const std::string&> on_end_edit;
    UiEvent<const std::string&> on_submit;  // Enter only, before the edit ends

    // Appends typed text, focused or not (the driver types straight into a field); control
    // characters are dropped. False when the field does not
    // take input (not interactable, hidden) or nothing fitted.
    bool Type(const std::string& typed);
    bool Backspace();
    // Replaces the text (cut to the limit) and tells the listeners when it changed.
    void SetText(const std::string& value);
    // Enter: on_submit hears the text, then the edit ends.
    void Submit();

    void Focus();
    void EndEdit();
    bool IsFocused() const { return focused_; }
    bool AllSelected() const { return all_selected_; }
    // What the field's label shows now: the text (dots for a password) and the caret.
    std::string Shown() const;

    void OnEnable() override { Refresh(); }
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEvent&) override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void Refresh();
    void Select(bool all);
    bool focused_ = false;
    bool all_selected_ = false;
    bool caret_lit_ = true;
    float caret_time_ = 0.f;
    glm::vec4 unselected_color_{1.f};
};

}  // namespace sprout
