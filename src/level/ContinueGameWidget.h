#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "services/AdResult.h"

namespace sprout {

// The offer to continue a failed level at the failed question, for coins or a rewarded video,
// with a five-second countdown in game time. Declining goes home. The level controller's
// failure sequence opens it with SetUp; the component is enabled only while it counts down.
class ContinueGameWidget : public Behaviour<ContinueGameWidget> {
  public:
    Ref<GenericWindowWidget> my_generic_window_widget;
    Ref<GenericButton> watch_video_to_continue_button;
    Ref<GenericButton> use_coins_to_continue_button;
    Ref<Label> time_display_text;
    Ref<Object> no_thanks_button;
    Ref<Image> circle_fill;
    float start_time = 0.f;
    float duration = 1.f;
    float show_no_thanks_in_time_remaining = 2.f;
    float progress = 0.f;
    float time_passed = 0.f;
    bool reward_was_granted = false;

    static constexpr float kCountdown = 5.f;
    static constexpr float kNoThanksPopSeconds = 0.3f;

    ContinueGameWidget() { SetEnabled(false); }

    void SetUp();
    void Update() override;
    void WatchVideoClicked();
    void WatchVideoCallback(AdResult response);
    void UseCoinsClicked();
    void ActuallyContinueGame(bool activated);
    void NoThanksClicked();
    void CloseSystem();
    void ReallyFreeClicked();

    // The continue price: the remote variables' coin_cost_to_continue (200 by default).
    static int ContinuePrice();

    void ForEachRef(RefVisitor& refs) override;

  private:
    // The whole second the count shows, so each new one ticks as it appears.
    int shown_second_ = -1;
    void OpenLoadingScreen(void (ContinueGameWidget::*then)(bool));
    void Decline();
    void ShowNoThanks();
    float no_thanks_since_ = 0.f;  // countdown time the decline came in at
    bool leaving_ = false;
    bool video_pending_ = false;  // a continue video was asked for and has not ended
};

}  // namespace sprout
