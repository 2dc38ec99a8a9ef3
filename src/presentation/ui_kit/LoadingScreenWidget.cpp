/*
 * Drives the curtain's animator and passes its clip-end events to one stored callback. Each open
 * or close call replaces that callback, makes sure the event handlers are hooked and then sets the
 * trigger; the later event calls the callback with true or false.
 */
#include "presentation/ui_kit/LoadingScreenWidget.h"

#include "foundation/GlobalVariables.h"

namespace sprout {

// hooked_ is not copied: it stays null, so the copy registers handlers bound to itself.
LoadingScreenWidget::LoadingScreenWidget(const LoadingScreenWidget& o)
    : Behaviour<LoadingScreenWidget>(o), my_animator(o.my_animator), callback(o.callback) {}

void LoadingScreenWidget::HookAnimator() {
    Animator* a = my_animator.get();
    if (!a || a == hooked_) return;
    hooked_ = a;
    // The handlers hold a raw this, so they check the life token before touching a widget that may
    // be gone.
    auto life = LifeToken();
    a->AddEventHandler("LoadingScreenOpenComplete", [this, life] {
        if (!life.expired()) LoadingScreenOpenComplete();
    });
    a->AddEventHandler("LoadingScreenCloseComplete", [this, life] {
        if (!life.expired()) LoadingScreenCloseComplete();
    });
}

void LoadingScreenWidget::Awake() { HookAnimator(); }

void LoadingScreenWidget::OpenLoadingScreen(ActivationCallback the_callback) {
    callback = std::move(the_callback);
    HookAnimator();
    if (Animator* a = my_animator.get()) a->SetTrigger(GlobalVariables::open_animation);
}

void LoadingScreenWidget::CloseLoadingScreen(ActivationCallback the_callback) {
    callback = std::move(the_callback);
    HookAnimator();
    if (Animator* a = my_animator.get()) a->SetTrigger(GlobalVariables::close_animation);
}

void LoadingScreenWidget::LoadingScreenOpenComplete() {
    if (callback) {
        ActivationCallback cb = callback;  // the owner may give a new one from inside
        cb(true);
    }
}

void LoadingScreenWidget::LoadingScreenCloseComplete() {
    if (callback) {
        ActivationCallback cb = callback;
        cb(false);
    }
}

void LoadingScreenWidget::ForEachRef(RefVisitor& refs) { refs(my_animator); }

}  // namespace sprout
