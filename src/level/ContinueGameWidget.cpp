/*
 * Runs the timed offer after a failed level and turns one button press into one way out. SetUp
 * resets the state and enables the component, and Update then works out the ring, number, ticks
 * and late decline button from the game time passed. The handlers share two gates: leaving_ once
 * an exit has begun, and video_pending_ while an ad is unresolved. A continue leaves its question,
 * meters and times on GlobalSystemsManager and reloads the level, where GameManager::Awake picks
 * them up; a decline resets the continue markers and goes home.
 */
#include "level/ContinueGameWidget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Accessibility.h"
#include "foundation/CoinMath.h"
#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/AnalyticsManager.h"
#include "services/GlobalServices.h"
#include "services/LevelAds.h"
#include "services/MaxABTestingManager.h"

namespace sprout {

int ContinueGameWidget::ContinuePrice() {
    MaxABTestingManager* ab = GlobalServices::Variables();
    // Without the remote variables, a temporary manager supplies its built-in default price, so
    // the label and the charge still agree.
    return ab ? ab->coin_cost_to_continue : MaxABTestingManager().coin_cost_to_continue;
}

void ContinueGameWidget::SetUp() {
    duration = kCountdown;
    reward_was_granted = false;
    start_time = static_cast<float>(Time::time);
    leaving_ = false;
    video_pending_ = false;
    SetEnabled(true);
    gameObject()->SetActive(true);
    if (GenericWindowWidget* w = my_generic_window_widget.get()) w->Setup("", "", nullptr);
    // Hidden at first; ShowNoThanks takes the inactive state as its cue to note when the pop
    // begins.
    if (Object* no = no_thanks_button.get()) no->SetActive(false);
    if (auto* rt = no_thanks_button ? no_thanks_button->GetComponent<RectTransform>() : nullptr)
        rt->SetLocalScale({1.f, 1.f});
    const int price = ContinuePrice();
    // With no live record the player counts as having no coins.
    const int coins = SaveDataManager::Live() ? SaveDataManager::Live()->coin_count : 0;
    if (GenericButton* b = use_coins_to_continue_button.get()) {
        b->enableButton(CanAfford(coins, price));
        if (Label* label = b->button_text.get()) label->SetText("<sprite=0> " + std::to_string(price));
    }
    // A second failure in the same scene offers the video again.
    if (GenericButton* b = watch_video_to_continue_button.get()) b->enableButton(true);
    if (GenericButton* no = no_thanks_button ? no_thanks_button->GetComponent<GenericButton>() : nullptr)
        no->enableButton(true);
    // The first frame's reading, shown at once (the count proper starts with the next frame).
    if (Label* label = time_display_text.get()) label->SetText(std::to_string(static_cast<int>(duration)));
    if (Image* ring = circle_fill.get()) ring->SetFillAmount(1.f);
    // The tick for this second is played just below, so Update stays silent until its own second
    // differs from it.
    shown_second_ = static_cast<int>(duration);
    Audio::Instance().PlayEffect("countdown_tick");
}

void ContinueGameWidget::Update() {
    time_passed = static_cast<float>(Time::time) - start_time;
    progress = time_passed / duration;
    if (Image* ring = circle_fill.get()) ring->SetFillAmount(1.f - time_passed / duration);
    // Adding one to the truncated remainder keeps each number up for its whole second: 1.2 s in,
    // 3.8 s remain and 3 + 1 shows 4; with 0.1 s left it still shows 1. Zero is kept for the
    // finished count.
    const int second = progress >= 1.f ? 0 : static_cast<int>(std::trunc(duration - time_passed)) + 1;
    if (Label* label = time_display_text.get()) label->SetText(std::to_string(second));
    if (second != shown_second_) {
        shown_second_ = second;
        if (second > 0) Audio::Instance().PlayEffect("countdown_tick");
    }
    // With 5 s in all and a threshold of 2, this holds from 3 s on. It is called on each later
    // frame too, because the same method moves the pop along.
    if (duration - time_passed <= show_no_thanks_in_time_remaining) ShowNoThanks();
    if (progress >= 1.f) {
        if (Label* label = time_display_text.get()) label->SetText("0");
        if (Image* ring = circle_fill.get()) ring->SetFillAmount(0.f);
        // One long frame can jump from before the pop to past the end, which would leave the
        // button at its starting scale of 0.6. Full size is set here because no further Update
        // will finish the pop.
        if (auto* rt = no_thanks_button ? no_thanks_button->GetComponent<RectTransform>() : nullptr)
            rt->SetLocalScale({1.f, 1.f});
        // Running out stops the clock only: nothing is declined here, and the window waits for a
        // button.
        SetEnabled(false);
    }
}

// The decline comes in with the count's "2": it pops up into the place kept for it under the
// two ways on, so its arrival reads as a step of the countdown rather than a late control.
void ContinueGameWidget::ShowNoThanks() {
    Object* no = no_thanks_button.get();
    if (!no) return;
    if (!no->activeSelf()) {
        no->SetActive(true);
        // Kept in countdown time, so the pop starts from its first visible frame however late that
        // frame comes.
        no_thanks_since_ = time_passed;
    }
    auto* rt = no->GetComponent<RectTransform>();
    if (!rt) return;
    const float t = std::clamp((time_passed - no_thanks_since_) / kNoThanksPopSeconds, 0.f, 1.f);
    // Ease out with a small overshoot, as the windows pop.
    const float u = t - 1.f;
    // At t = 0 the bracket is 0 and the scale 0.6; at t = 0.5 it is 1.0875 and the scale 1.035,
    // the overshoot; at t = 1 the scale settles at 1. Reduced motion goes straight to 1.
    const float s = Accessibility::ReduceMotion() ? 1.f : 0.6f + 0.4f * (1.f + 2.7f * u * u * u + 1.7f * u * u);
    rt->SetLocalScale({s, s});
}

void ContinueGameWidget::WatchVideoClicked() {
    if (leaving_ || video_pending_) return;  // another way out has begun
    // With no ad ready the offer stays as it was, and the button is enabled for another try.
    if (!LevelAds::IsRewardedAdReady()) {
        if (GenericButton* b = watch_video_to_continue_button.get()) b->enableButton(true);
        return;
    }
    Ref<ContinueGameWidget> self = this;
    // Set before the ad is asked for: if the answer came within the call, setting it afterwards
    // would undo the callback's reset and keep the other buttons blocked.
    video_pending_ = true;
    LevelAds::PlayRewardedAd(
        AnalyticsManager::revive_placement,
        [self](AdResult response) {
            if (ContinueGameWidget* w = self.get()) w->WatchVideoCallback(response);
        },
        AnalyticsManager::revive_placement, AnalyticsManager::revive_placement, 1, AdRequesterType::level);
}

void ContinueGameWidget::WatchVideoCallback(AdResult response) {
    if (response == AdResult::Completed) {
        // The reward is only noted here. video_pending_ stays set and the continue waits for
        // Closed, so the level is not reloaded before the ad has ended.
        reward_was_granted = true;
        return;
    }
    if (response == AdResult::Closed && reward_was_granted) {
        // Closed after Completed is the paid-for path; Closed without it falls through to the
        // branch that reopens the offer.
        video_pending_ = false;
        if (GenericWindowWidget* w = my_generic_window_widget.get()) w->CloseWindow();
        OpenLoadingScreen(&ContinueGameWidget::ActuallyContinueGame);
        return;
    }
    if (response == AdResult::Closed || response == AdResult::NotShown) {
        // No continue came of the video: the offer is open again.
        video_pending_ = false;
        if (GenericButton* b = watch_video_to_continue_button.get()) b->enableButton(true);
    }
}

void ContinueGameWidget::UseCoinsClicked() {
    // Paid only when the coins are the way out: not after "No thanks" or while a video runs.
    if (leaving_ || video_pending_) return;
    // Stops the countdown, so no more ticks sound while the level is being left.
    SetEnabled(false);
    if (SaveDataManager* m = SaveDataManager::saveDataManager) {
        // The price is widened to 64 bits before it is negated; at a price of 200, CoinsPlus is
        // handed -200.
        m->save_data.SetCoinCount(CoinsPlus(m->save_data.coin_count, -static_cast<int64_t>(ContinuePrice())));
        // Saved before the exit begins, because ResartLevel calls loadGame and a deduction held
        // only in memory would be lost there.
        m->saveGame();
    }
    if (GameManager* game = LevelAccess::Game()) game->UpdateCoinCountUI();
    if (GenericWindowWidget* w = my_generic_window_widget.get()) w->CloseWindow();
    OpenLoadingScreen(&ContinueGameWidget::ActuallyContinueGame);
}

void ContinueGameWidget::ActuallyContinueGame(bool) {
    GameManager* game = LevelAccess::Game();
    GlobalSystemsManager* global = GlobalSystemsManager::globalSystemsManager.get();
    if (!game || !global) {
        Log::Error("ContinueGameWidget: no level controller or global services to continue with");
        return;
    }
    AssetsManager* assets = LevelAccess::Assets();
    ChoicesWidget* choices = assets ? assets->choices_widget.get() : nullptr;
    ChoicesData* question = choices ? choices->current_choice_data.get() : nullptr;
    global->continue_from_level = game->GetLevelIndex();
    // GameManager::Awake reads -1 as a fresh start, so without a current question the reload
    // begins the level anew.
    global->continue_from_question = question ? question->question_id : -1;
    // Without an answer in this play there is no snapshot: the meters this play began with
    // are still the live ones, so they are what the continue restores.
    global->continue_character_save_data =
        game->OLD_active_character_save_data ? *game->OLD_active_character_save_data : game->active_character_save_data;
    global->continue_start_time = game->gameplay_start_time;
    global->last_Ftue_event_time = game->last_Ftue_event_time;
    global->last_ftue_step_index = game->last_ftue_step_index;
    // Goes last: the reloaded scene's GameManager reads the fields above in its Awake.
    game->ResartLevel(false);
}

void ContinueGameWidget::NoThanksClicked() { Decline(); }

void ContinueGameWidget::CloseSystem() { Decline(); }

void ContinueGameWidget::Decline() {
    if (leaving_ || video_pending_) return;  // already on the way out
    SetEnabled(false);
    if (GenericWindowWidget* w = my_generic_window_widget.get()) w->CloseWindow();
    if (GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get()) {
        // Clears any earlier continue, so the next level scene starts as a fresh try.
        g->continue_from_level = -1;
        g->continue_from_question = -1;
    }
    GameManager* game = LevelAccess::Game();
    if (!game) {
        Log::Error("ContinueGameWidget: no level controller to go home with");
        return;
    }
    leaving_ = true;
    // The home trip is the game's own method, so the callback holds the game and not this widget,
    // and checks that it is still there.
    Ref<GameManager> target = game;
    AssetsManager* assets = LevelAccess::Assets();
    LoadingScreenWidget* curtain = assets ? assets->loading_screen.get() : nullptr;
    if (!curtain) {
        game->BackToHomeScene(true);
        return;
    }
    curtain->OpenLoadingScreen([target](bool activated) {
        if (!activated) return;
        if (GameManager* g = target.get()) g->BackToHomeScene(activated);
    });
}

// Continues with neither coins nor a video, through the same gates and the same reload as the paid
// ways.
void ContinueGameWidget::ReallyFreeClicked() {
    if (leaving_ || video_pending_) return;
    if (GenericWindowWidget* w = my_generic_window_widget.get()) w->CloseWindow();
    OpenLoadingScreen(&ContinueGameWidget::ActuallyContinueGame);
}

// Marks the offer as being left, then runs `then` once the curtain reports true. Without a curtain
// it runs at once, so a missing loading screen does not strand the player.
void ContinueGameWidget::OpenLoadingScreen(void (ContinueGameWidget::*then)(bool)) {
    // One way out of the offer: a second tap while the curtain falls changes nothing.
    if (leaving_) return;
    leaving_ = true;
    Ref<ContinueGameWidget> self = this;
    AssetsManager* assets = LevelAccess::Assets();
    LoadingScreenWidget* curtain = assets ? assets->loading_screen.get() : nullptr;
    if (!curtain) {
        (this->*then)(true);
        return;
    }
    curtain->OpenLoadingScreen([self, then](bool activated) {
        if (!activated) return;
        if (ContinueGameWidget* w = self.get()) (w->*then)(activated);
    });
}

void ContinueGameWidget::ForEachRef(RefVisitor& refs) {
    refs(my_generic_window_widget, watch_video_to_continue_button, use_coins_to_continue_button, time_display_text,
         no_thanks_button, circle_fill);
}

}  // namespace sprout
