#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"
#include "presentation/ui_kit/ButtonUIDefinition.h"

namespace sprout {

// The game's button: three styles from a shared ButtonUIDefinition and a one-shot habit (a
// click disables it unless re_enable_after_click; the owning screen enables it again when it
// is ready for the next click).
//
// Derived buttons override the style slots and Clicked; they must also override Clone so
// copies keep their own type.
class GenericButton : public Behaviour<GenericButton>, public PointerHandler {
  public:
    bool re_enable_after_click = false;
    bool play_click_sound = true;  // a tap sounds on click (answers have a sound of their own)
    std::shared_ptr<const ButtonUIDefinition> my_button_definition;
    Ref<Image> button_image;
    Ref<RectTransform> holder_rect_transform;
    glm::vec2 normal_holder_position{0.f};   // authored; the definition's positions are used
    glm::vec2 pressed_holder_position{0.f};  // authored; not read
    UiEvent<> m_MyEvent;
    Ref<Label> button_text;
    Ref<Image> button_additional_image;
    bool button_enabled = true;
    // Escape or the back key presses this button when it is the highest back action that a
    // tap could reach now (window close buttons over the shop's close over the home menu).
    int back_priority = -1;  // -1: not a back action

    void MakeBackAction(int priority);
    // Between a pointer down on the button and the pointer's release or exit.
    bool IsPressed() const { return pressed_; }
    // Taps the button of the highest back action that is shown, enabled and not covered, and
    // answers ""; else why nothing happened: nothing to close (a level has no back action), or
    // the way the highest one shown is held (an animation in progress, covered, disabled).
    static std::string PerformBack();
    glm::vec4 temp_color{0.f};  // not read

    // Pointer notifications from the UI event system.
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;

    virtual void ImplementReleaseStyle();
    virtual void ImplementPressedStyle();
    virtual void ImplementDisabledStyle();
    virtual void Clicked();
    virtual void enableButton(bool enable);

    // Configures the button in one call; `image` empty, `button_definition` null and `action`
    // empty each mean none. Always drops the listeners already there, authored ones too.
    void SetUp(std::string text, std::string_view image, std::shared_ptr<const ButtonUIDefinition> button_definition,
               std::function<void()> action, bool enabled);

    // For bindings in authored screens.
    void Pressed();
    void Released();

    // What an editor does when the authored values change: show the normal style.
    void ApplyAuthoredStyle();

    void OnDestroy() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    bool pressed_ = false;
};

}  // namespace sprout
