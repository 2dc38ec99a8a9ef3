#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/ui/Label.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/UiCallbacks.h"

namespace sprout {

// A message or dialog window opened and closed through two animations of its animator. The
// clips' end events ("OpenComplete", "CloseComplete") report back, and the owner's callback
// hears 1 when the window is open and 0 when it is closed, always in a later frame.
class GenericWindowWidget : public Behaviour<GenericWindowWidget> {
  public:
    Ref<Animator> window_animator;
    Ref<Label> title_text;
    Ref<Label> body_text;
    Ref<GenericButton> close_button;
    bool disable_on_close = true;
    int32_t open_animation;
    int32_t close_animation;
    IndexCallback window_state_callback;

    GenericWindowWidget();
    GenericWindowWidget(const GenericWindowWidget& other);

    // Opens the window; an empty title or body keeps the authored text. `callback` replaces
    // the stored one (empty is allowed).
    void Setup(const std::string& title, const std::string& body, IndexCallback callback);
    void CloseWindow();
    // Animation events at the last frame of the open and the close clip.
    void OpenComplete();
    void CloseComplete();

    void Awake() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void HookAnimator();
    Animator* hooked_ = nullptr;
};

}  // namespace sprout
