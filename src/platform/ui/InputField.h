#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace sprout {

class Label;

// A one-line text field. A click focuses it; typing appends (up to character_limit
// characters, 0 = no limit); Submit or a press elsewhere ends the edit.
class InputField : public Behaviour<InputField>, public PointerHandler {
  public:
    std::string text;
    int character_limit = 0;
    bool interactable = true;
    Ref<Label> text_label;    // shows the text (as plain text, never as tags)
    Ref<Object> placeholder;  // shown while the text is empty
    UiEvent<const std::string&> on_value_changed;
    UiEvent<const std::string&> on_end_edit;

    // Appends typed text, focused or not (the driver types straight into a field); control
    // characters are dropped. False when the field does not
    // take input (not interactable, hidden) or nothing fitted.
    bool Type(const std::string& typed);
    bool Backspace();
    // Replaces the text (cut to the limit) and tells the listeners when it changed.
    void SetText(const std::string& value);
    // Ends the edit: on_end_edit hears the final text.
    void Submit();

    void Focus();
    void EndEdit();
    bool IsFocused() const { return focused_; }

    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void OnPointerClick(const PointerEvent&) override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void Refresh();
    bool focused_ = false;
};

}  // namespace sprout
