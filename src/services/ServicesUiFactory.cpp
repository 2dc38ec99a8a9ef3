/*
 * Builds single UI controls for screens that assemble themselves in code. Each function makes an
 * object or label through UiKitFactory, places it by anchor, position and size, applies the shared
 * colours or a style, and returns the part its caller needs to keep. Nothing is stored here: the
 * parent receives the new object, and behaviour arrives as a callback handed on to the toggle or
 * button.
 */
#include "services/ServicesUiFactory.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"

namespace sprout::ServicesUiFactory {

Object* MakePanel(Object* parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                  glm::vec4 color) {
    // A colour such as kPanel, with alpha 0.95, therefore ends up with alpha 1.
    Object* o = UiKitFactory::UiObject(std::move(name), parent, anchor, position, size);
    // Opaque, whatever the colour asks: nothing behind a panel shows through it.
    UiStyle::Apply(UiKitFactory::AddImage(o, "", {color.r, color.g, color.b, 1.f}), UiStyle::kCard);
    return o;
}

Label* MakeText(Object* parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position,
                glm::vec2 size, float font_size) {
    Label* label = UiKitFactory::MakeLabel(parent, std::move(name), std::move(text), font_size, kPlum);
    label->GetComponent<RectTransform>()->Place(anchor, position, size);
    return label;
}

Toggle* MakeToggle(Object* parent, std::string name, std::string caption, glm::vec2 anchor, glm::vec2 position,
                   std::function<void(bool)> on_change) {
    constexpr float kBox = 110.f;
    Object* o = UiKitFactory::UiObject(std::move(name), parent, anchor, position, {kBox, kBox});
    // An empty outlined box when off, the mint tick when on.
    UiStyle::Apply(UiKitFactory::AddImage(o, "", kCream, true), UiStyle::kBadge);
    auto* toggle = o->AddComponent<Toggle>();

    // Centred and 24 smaller than the box: 110 - 24 = 86, which leaves a 12 unit margin on each
    // side.
    Object* check = UiKitFactory::UiObject("Check", o, {0.5f, 0.5f}, {0.f, 0.f}, {kBox - 24.f, kBox - 24.f});
    UiKitFactory::AddImage(check, "ui/check.svg", kMint);
    // The toggle shows and hides this object as its state changes; it starts inactive to match a
    // switch that is off.
    toggle->graphic = check;
    check->SetActive(false);

    Label* text = UiKitFactory::MakeLabel(o, "Caption", std::move(caption), 46.f, kPlum);
    auto* text_rt = text->GetComponent<RectTransform>();
    // Anchored to the middle of the box's right edge with its own pivot on the left, the caption
    // starts 30 units outside the box and runs 560 to the right.
    text_rt->SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
    text_rt->pivot = {0.f, 0.5f};
    text_rt->anchored_position = {30.f, 0.f};
    text_rt->size_delta = {560.f, kBox};
    text->alignment.horizontal = HorizontalAlign::Left;
    // An empty function is not added, since calling one would throw.
    if (on_change) toggle->on_value_changed.AddListener(std::move(on_change));
    return toggle;
}

InputField* MakeInput(Object* parent, std::string name, std::string placeholder, glm::vec2 anchor, glm::vec2 position,
                      glm::vec2 size) {
    Object* o = UiKitFactory::UiObject(std::move(name), parent, anchor, position, size);
    UiStyle::Apply(UiKitFactory::AddImage(o, "", kCream, true), UiStyle::kCard);
    auto* field = o->AddComponent<InputField>();
    Label* text = UiKitFactory::MakeLabel(o, "Text", "", 50.f, kPlum);
    // Typed text is shown as it is, so tags a player enters are not interpreted.
    text->rich_text = false;
    // Lightens plum towards white: red goes from about 0.29 to 0.57, while alpha stays 1 (0.6 +
    // 0.4).
    Label* hint = UiKitFactory::MakeLabel(o, "Placeholder", std::move(placeholder), 46.f, kPlum * 0.6f + 0.4f);
    field->text_label = text;
    field->placeholder = hint->gameObject();
    return field;
}

GenericButton* MakeButton(Object* parent, std::string name, std::string caption, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, std::function<void()> action, const char* style) {
    UiKitFactory::ButtonSpec spec;
    spec.name = std::move(name);
    spec.caption = std::move(caption);
    // A null style keeps the default that ButtonSpec comes with.
    if (style) spec.style = style;
    spec.anchor = anchor;
    spec.position = position;
    spec.size = size;
    spec.font_size = 48.f;
    spec.action = std::move(action);
    GenericButton* button = UiKitFactory::MakeButton(parent, spec);
    button->re_enable_after_click = true;
    return button;
}

}  // namespace sprout::ServicesUiFactory
