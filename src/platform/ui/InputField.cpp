/*
 * Edits a UTF-8 string: each edit stores the new text, refreshes the label and placeholder, and
 * only then tells the listeners, so they see the finished state. An edit that leaves the text as
 * it was tells nobody. Focus is held both here and in the event system, so ending an edit clears
 * both.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"

namespace sprout {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Keeps at most `limit` whole code points.
std::string CutTo(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Cuts at the lead byte of the first code point over the limit, so no character is
            // split: "aéb" with limit 2 returns its first 3 bytes.
            if (n == limit) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    return out;
}
}  // namespace

bool InputField::Type(const std::string& typed) {
    if (!interactable || !isActiveAndEnabled()) return false;
    std::string add = Printable(typed);
    std::string next = text + add;
    if (character_limit > 0) next = CutTo(next, static_cast<size_t>(character_limit));
    if (next == text) return false;
    text = std::move(next);
    Refresh();
    on_value_changed.Invoke(text);
    return true;
}

bool InputField::Backspace() {
    if (!interactable || !isActiveAndEnabled() || text.empty()) return false;
    // Walks back over continuation bytes to the lead byte, so a whole code point goes at once.
    size_t i = text.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
    text.erase(i);
    Refresh();
    on_value_changed.Invoke(text);
    return true;
}

void InputField::SetText(const std::string& value) {
    std::string next = character_limit > 0 ? CutTo(value, static_cast<size_t>(character_limit)) : value;
    if (next == text) return;
    text = std::move(next);
    Refresh();
    on_value_changed.Invoke(text);
}

void InputField::Submit() {
    // Cleared before SetFocus, so an EndEdit call coming back from there returns at once and
    // on_end_edit is heard once.
    focused_ = false;
    if (auto* es = EventSystem::Current(); es && es->Focused() == this) es->SetFocus(nullptr);
    on_end_edit.Invoke(text);
}

void InputField::Focus() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (auto* es = EventSystem::Current()) es->SetFocus(this);
    focused_ = true;
}

void InputField::EndEdit() {
    if (!focused_) return;
    Submit();
}

void InputField::OnDisable() {
    if (focused_) EndEdit();
}

void InputField::OnPointerClick(const PointerEvent&) { Focus(); }

void InputField::ForEachRef(RefVisitor& refs) { refs(text_label, placeholder); }

void InputField::Refresh() {
    if (Label* l = text_label.get()) {
        l->rich_text = false;  // typed text is shown as typed
        l->text = text;
    }
    if (Object* p = placeholder.get(); p && p->activeSelf() != text.empty()) p->SetActive(text.empty());
}

}  // namespace sprout
