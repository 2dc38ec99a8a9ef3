#pragma once
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "presentation/ui_kit/UiCallbacks.h"

namespace sprout {

// The curtain drawn around every scene change. Its controller starts in a clip that withdraws
// the curtain, so a newly loaded scene uncovers itself; "open" draws it over the screen and
// "close" withdraws it. The clips' end events report true (covering) and false (withdrawn) to
// the last callback given; owners change scenes from the true call.
class LoadingScreenWidget : public Behaviour<LoadingScreenWidget> {
  public:
    Ref<Animator> my_animator;
    ActivationCallback callback;

    LoadingScreenWidget() = default;
    LoadingScreenWidget(const LoadingScreenWidget& other);

    void OpenLoadingScreen(ActivationCallback the_callback);
    void CloseLoadingScreen(ActivationCallback the_callback);
    // Animation events at the last frame of the two clips.
    void LoadingScreenOpenComplete();
    void LoadingScreenCloseComplete();

    void Awake() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void HookAnimator();
    Animator* hooked_ = nullptr;
};

}  // namespace sprout
