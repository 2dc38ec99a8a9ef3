/*
 * Opens and closes a window by setting triggers on its animator, and tells the owner when the
 * matching clip has ended. Setup stores the callback, fills the labels, activates the animator's
 * object and triggers the open clip, while CloseWindow only starts the close clip. The animator's
 * end events then lead to OpenComplete and CloseComplete, which call the stored callback.
 */
#include "presentation/ui_kit/GenericWindowWidget.h"

#include "foundation/GlobalVariables.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"

namespace sprout {

GenericWindowWidget::GenericWindowWidget()
    : open_animation(GlobalVariables::open_animation), close_animation(GlobalVariables::close_animation) {}

// hooked_ is left out on purpose of the list: the handlers registered so far capture the source
// widget, so a copy must start unhooked and register its own.
GenericWindowWidget::GenericWindowWidget(const GenericWindowWidget& o)
    : Behaviour<GenericWindowWidget>(o),
      window_animator(o.window_animator),
      title_text(o.title_text),
      body_text(o.body_text),
      close_button(o.close_button),
      disable_on_close(o.disable_on_close),
      open_animation(o.open_animation),
      close_animation(o.close_animation),
      window_state_callback(o.window_state_callback) {}

void GenericWindowWidget::HookAnimator() {
    Animator* a = window_animator.get();
    // Both Awake and Setup come here; without this check the same animator would get its handlers
    // twice and report each clip's end twice.
    if (!a || a == hooked_) return;
    hooked_ = a;
    // The animator may outlive this widget; its handlers must not reach a destroyed one.
    auto life = LifeToken();
    a->AddEventHandler("OpenComplete", [this, life] {
        if (!life.expired()) OpenComplete();
    });
    a->AddEventHandler("CloseComplete", [this, life] {
        if (!life.expired()) CloseComplete();
    });
}

void GenericWindowWidget::Awake() { HookAnimator(); }

void GenericWindowWidget::Setup(const std::string& title, const std::string& body, IndexCallback callback) {
    window_state_callback = std::move(callback);
    if (!title.empty())
        if (Label* t = title_text.get()) t->SetText(title);
    if (!body.empty())
        if (Label* b = body_text.get()) b->SetText(body);
    // The button may have been disabled by the click that last closed the window, so it is enabled
    // for each opening.
    if (GenericButton* close = close_button.get()) close->enableButton(true);
    FAIL_IF_UNWIRED(window_animator);
    Animator* a = window_animator.get();
    // Activate before the trigger: an animator that wakes up starts from its default state
    // and forgets earlier triggers.
    a->gameObject()->SetActive(true);
    // Covers an animator that was assigned or replaced after Awake.
    HookAnimator();
    a->SetTrigger(open_animation);
    Audio::Instance().PlayEffect("window_open");
}

void GenericWindowWidget::CloseWindow() {
    if (Animator* a = window_animator.get()) {
        a->SetTrigger(close_animation);
        Audio::Instance().PlayEffect("window_close");
    }
}

void GenericWindowWidget::OpenComplete() {
    if (window_state_callback) {
        IndexCallback cb = window_state_callback;  // may replace itself
        cb(1);
    }
}

void GenericWindowWidget::CloseComplete() {
    // Hiding comes before the callback, so a callback that calls Setup to reopen the window does
    // not have it hidden again afterwards.
    if (disable_on_close) gameObject()->SetActive(false);
    if (window_state_callback) {
        // A copy: the callback may set up the window again and replace itself.
        IndexCallback cb = window_state_callback;
        cb(0);
    }
}

void GenericWindowWidget::ForEachRef(RefVisitor& refs) { refs(window_animator, title_text, body_text, close_button); }

}  // namespace sprout
