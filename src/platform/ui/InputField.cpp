#include "platform/ui/InputField.h"

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace sprout {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Keeps at most `limit` whole code points.
std::string CutTo(const std::string& s, size_t limit) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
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
    std::string next = (all_selected_ && !add.empty() ? std::string() : text) + add;
    Select(false);
    if (character_limit > 0) next = CutTo(next, static_cast<size_t>(character_limit));
    if (next == text) return false;
    text = std::move(next);
    Refresh();
    on_value_changed.Invoke(text);
    return true;
}

bool InputField::Backspace() {
    if (!interactable || !isActiveAndEnabled() || text.empty()) return false;
    if (all_selected_) {
        Select(false);
        text.clear();
    } else {
        size_t i = text.size() - 1;
        while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
        text.erase(i);
    }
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
    on_submit.Invoke(text);
    EndEdit();
}

void InputField::Focus() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (auto* es = EventSystem::Current()) es->SetFocus(this);
    focused_ = true;
    caret_time_ = 0.f;
    caret_lit_ = true;
    Refresh();
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    Select(false);
    if (auto* es = EventSystem::Current(); es && es->Focused() == this) es->SetFocus(nullptr);
    Refresh();
    on_end_edit.Invoke(text);
}

void InputField::Select(bool all) {
    if (all == all_selected_) return;
    all_selected_ = all;
    if (auto* background = GetComponent<Image>()) {
        if (all) {
            unselected_color_ = background->color;
            background->color = {0.78f, 0.88f, 0.97f, 1.f};  // a pale sky: the text is selected
        } else {
            background->color = unselected_color_;
        }
    }
}

std::string InputField::Shown() const {
    std::string shown;
    if (password) {
        for (unsigned char c : text)
            if (!IsContinuation(c)) shown += "\u2022";
    } else {
        shown = text;
    }
    if (focused_ && caret_lit_ && !all_selected_) shown += "|";
    return shown;
}

void InputField::Update() {
    if (!focused_) return;
    caret_time_ += Time::unscaledDeltaTime;
    const bool lit = !blink_caret || static_cast<int>(caret_time_ / 0.5f) % 2 == 0;
    if (lit != caret_lit_) {
        caret_lit_ = lit;
        Refresh();
    }
}

void InputField::OnDisable() {
    if (focused_) EndEdit();
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (focused_) {
        Select(!all_selected_ && !text.empty());
        Refresh();
        return;
    }
    Focus();
}

void InputField::ForEachRef(RefVisitor& refs) { refs(text_label, placeholder); }

void InputField::Refresh() {
    if (Label* l = text_label.get()) {
        l->rich_text = false;  // typed text is shown as typed
        l->text = Shown();
    }
    // The hint gives way to the caret as soon as the field is focused.
    const bool hint = text.empty() && !focused_;
    if (Object* p = placeholder.get(); p && p->activeSelf() != hint) p->SetActive(hint);
}

}  // namespace sprout
