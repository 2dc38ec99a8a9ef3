// The birthday at a level's end: commits the play to the save (meters, age, coins, the level's
// gift), offers the coin multiplier video and the rating prompt, and leads to the gift scene, the
// home or, at 18, a new life. One per level, opened after the last section.
#include "level/LevelCompleteManager.h"

#include <cmath>
#include <string>

#include "foundation/CoinMath.h"
#include "foundation/GlobalVariables.h"
#include "foundation/LifeAlbum.h"
#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/GameManager.h"
#include "level/InternalLevelProgressionWidget.h"
#include "level/LevelAccess.h"
#include "level/LevelMusic.h"
#include "level/complete/LevelEndAds.h"
#include "level/complete/RateUsWidget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/global/GiftManager.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/meters/StatusBarsWidget.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/LevelAds.h"

namespace sprout {
namespace {

// Gives 0 when the level's assets or its progression widget are gone, so the interstitial check in
// LoadNextLevel still gets a number.
int SectionsPassed() {
    AssetsManager* assets = LevelAccess::Assets();
    InternalLevelProgressionWidget* p = assets ? assets->internalLevelProgressionWidget.get() : nullptr;
    return p ? p->sections_passed : 0;
}

// An empty reference is skipped, so a window built without one of its parts still runs through the
// whole birthday.
void Show(const Ref<Object>& o, bool shown) {
    if (Object* p = o.get()) p->SetActive(shown);
}

template <typename T>
void ShowComponent(const Ref<T>& c, bool shown) {
    if (T* p = c.get()) p->gameObject()->SetActive(shown);
}

std::string Coins(int amount) { return "<sprite=0> " + std::to_string(amount); }

}  // namespace

// Shows the age the child still has. Without a level controller, current_age keeps the value it
// was given.
void LevelCompleteManager::Start() {
    if (GameManager* game = LevelAccess::Game()) current_age = game->GetLevelIndex();
    if (Label* l = age_text.get()) l->SetText(std::to_string(current_age));
}

// The flag is stored first because the completion report, sent further down the same call, reads
// it.
void LevelCompleteManager::SetUp(bool all_stats) {
    all_stats_100 = all_stats;
    SetUp();
}

// Reads the live meters, so it has to run before ActuallyDoSetUp puts them back to the starting
// value. Called after that, it would give 0.
int LevelCompleteManager::GetExtraRewardAmount() {
    GameManager* game = LevelAccess::Game();
    if (!game) return temp_reward = 0;
    return temp_reward = BonusFor(game->active_character_save_data, starting_guage_value);
}

// A meter that ended below the start takes away from the gains of the others. From a start of 50,
// meters of 80, 65.5 and 40 give 30 + 15.5 - 10 = 35.5, which pays 35. A sum of -20 pays 0.
int LevelCompleteManager::BonusFor(const CharacterSaveData& c, float start) {
    const float sum = (c.heart_health - start) + (c.brain_health - start) + (c.moral_health - start);
    const int bonus = static_cast<int>(std::trunc(sum));
    return bonus < 0 ? 0 : bonus;
}

// Works out the reward and prepares the window, then leaves the saving to ActuallyDoSetUp. Since
// committed_ is set only there, a call that ended in the continue offer can be followed by another
// that computes everything afresh.
void LevelCompleteManager::SetUp() {
    // The last section, full meters and the test button may all ask; one completion pays once.
    if (committed_) {
        Log::Info("LevelCompleteManager: the level is already complete");
        return;
    }
    GameManager* game = LevelAccess::Game();
    AssetsManager* assets = LevelAccess::Assets();
    // A bonus of 35 on the default 50 makes a reward of 85.
    actual_reward = CoinsPlus(normal_reward_amount, GetExtraRewardAmount());
    if (assets) {
        if (StatusBarsWidget* bars = assets->status_bars_widget.get()) bars->Close();
        Show(assets->coin_count_panel, true);
    }
    current_age = game ? game->GetLevelIndex() : current_age;
    if (Label* l = age_text.get()) l->SetText(std::to_string(current_age));
    // ProcessEvents brings the panel and both buttons back at their moments in the birthday.
    Show(normal_reward_panel, false);
    ShowComponent(next_level_button, false);
    ShowComponent(replay_level_button, false);
    // With a reward of 85 and an offer of 4 the button shows 340. That amount comes on top of the
    // 85, which is paid whether or not the video is watched.
    resulting_multiplied_reward = CoinsTimes(coin_multiplier_offer, actual_reward);
    if (Label* l = normal_reward_text.get()) l->SetText(Coins(actual_reward));
    if (Label* l = value_multipler_indication_text.get())
        l->SetText("<size=70%>x</size>" + std::to_string(coin_multiplier_offer));
    if (GenericButton* b = claim_multipler_button.get()) {
        // The button keeps its one action: the set-up drops listeners, so it is given again.
        Ref<LevelCompleteManager> self = this;
        b->SetUp(
            Coins(resulting_multiplied_reward), "", nullptr,
            [self] {
                if (LevelCompleteManager* m = self.get()) m->MultiplyRewardClicked();
            },
            true);
    }
    ActuallyDoSetUp(0);
}

// Decides between failure and completion, then commits. The order matters: the reward is already
// computed, the gift is found before the album page that includes it, and the meters are reset
// only after that page is taken.
void LevelCompleteManager::ActuallyDoSetUp(int) {
    GameManager* game = LevelAccess::Game();
    SaveDataManager* saves = SaveDataManager::saveDataManager;
    // Returns before committed_ is set, so a later SetUp can still complete the level.
    if (!game || !saves) {
        Log::Error("LevelCompleteManager: no level controller or save record; nothing is saved");
        return;
    }
    game->gameplay_end_time = static_cast<float>(Time::time);
    // Checked before anything is paid or saved: a meter at zero means the level is not complete
    // yet.
    if (game->DidAnyStatusReachZero()) {
        gameObject()->SetActive(false);  // the continue offer takes the screen instead
        game->TriggerActivateFailedScenario();
        return;
    }
    // Set ahead of the payment, so any further SetUp call stops at its first check.
    committed_ = true;
    LevelMusic::Celebrate();
    SaveData& save = saves->save_data;
    UnlockLevelGift();
    reward_was_granted = false;
    if (AssetsManager* assets = LevelAccess::Assets())
        if (InternalLevelProgressionWidget* p = assets->internalLevelProgressionWidget.get())
            p->gameObject()->SetActive(false);
    game->TransferTempAffectWidgetsToGlobal();
    // The stored index is also the child's age (ChildAge in LevelEndUi.cpp reads it), so finishing
    // index 3 stores 4.
    save.current_level_index = game->GetLevelIndex() + 1;
    game->SaveGameProgress();
    // The album's page of this birthday: the meters as the year ended, the room as it is now.
    if (LifeAlbum* album = LifeAlbum::Live()) album->CommitYear(game->GetLevelIndex(), save, temp_gift_group);
    // The stored child and the live one are one record in spirit: both start the next level at 50.
    for (CharacterSaveData* c : {&save.current_character, &game->active_character_save_data}) {
        // Resetting any earlier would turn the bonus into 0 and put the starting values on the
        // album page.
        c->brain_health = starting_guage_value;
        c->heart_health = starting_guage_value;
        c->moral_health = starting_guage_value;
    }
    // The plain reward is paid here, before the birthday plays, so leaving the window early loses
    // no coins.
    save.IncrementCoinCount(actual_reward);
    saves->saveGame();
    // The counter keeps the old amount until the reward is revealed, then counts up to it.
    if (Animator* a = window_animator.get()) {
        // The window is built with its animator disabled, so it is enabled before the trigger is
        // set.
        a->SetEnabled(true);
        a->SetTrigger(GlobalVariables::open_animation);
    }
    StartSequence(ProcessEvents());

    AnalyticsManager* analytics = AnalyticsManager::ActiveAnalytics();
    // Only reporting follows. Without analytics the first-time flag stays unset, and a later
    // completion can still report it.
    if (!analytics) return;
    analytics->LogLevelComplete(AnalyticsManager::LevelComplete, game->GetLevelNumber(), all_stats_100);
    if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics())
        dna->LevelComplete(game->GetLevelNumber(),
                           static_cast<int>(std::trunc(game->gameplay_end_time - game->gameplay_start_time)));
    // The first-time flow ends with the first completion that analytics hears of.
    if (!save.ftue_flow_handled) {
        // If the last reported step was 4, this one goes out as step 5, "question_5".
        const int step = game->last_ftue_step_index + 1;
        if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics())
            dna->FTUEFlowEvent(
                AnalyticsManager::main_ftue_event, 1, step, "question_" + std::to_string(step), true,
                static_cast<int>(std::trunc(static_cast<float>(Time::time) - game->last_Ftue_event_time)));
        save.ftue_flow_handled = true;
        // The save above was written before this flag changed, so it needs a write of its own.
        saves->saveGame();
    }
}

// Finds the gift for this age and queues it. temp_gift_group stays set even when the queue already
// holds the gift, because the album page is given it either way.
void LevelCompleteManager::UnlockLevelGift() {
    GameManager* game = LevelAccess::Game();
    SaveDataManager* saves = SaveDataManager::saveDataManager;
    GiftManager* gifts = GiftManager::Ensure();
    temp_gift_group = gifts && game ? gifts->GetGiftGroup(Gender::boy, game->GetLevelIndex()) : std::nullopt;
    // An age with neither gift authored (the last one) has nothing to queue.
    if (temp_gift_group && *temp_gift_group == GiftGroup{}) temp_gift_group.reset();
    if (!temp_gift_group || !saves) return;
    auto& queue = saves->save_data.gifts_to_grant;
    // Only the special gift is compared: two groups that share it count as the same, whatever else
    // they hold.
    for (const GiftGroup& g : queue)
        if (g.special == temp_gift_group->special) return;  // no duplicates, even for a replay
    // ActuallyGoToNextLevel looks at this queue to choose between the gift scene and the home.
    queue.push_back(*temp_gift_group);
    saves->saveGame();
}

Sequence LevelCompleteManager::ProcessEvents() {
    co_await Wait(0.25);
    // Fills the bar to its end from the empty state BuildAgeAndBar gave it.
    if (BossLifeBar* bar = age_progress_bar.get()) bar->UpdateInterface(1.f, true);
    co_await Wait(1.0);
    Show(confetti_explosion, true);
    ShowComponent(age_progress_bar, false);
    Show(normal_reward_panel, true);
    if (GameManager* game = LevelAccess::Game()) game->UpdateCoinCountUI(true);
    // Asked at the moment of the reveal. MultiplyRewardClicked asks again, since a video may no
    // longer be ready when the player taps.
    ShowComponent(claim_multipler_button, LevelAds::IsRewardedAdReady());
    // current_age still holds the finished year, because only the save was moved on: 3 shows as 4.
    if (Label* l = age_text.get()) l->SetText(std::to_string(current_age + 1));
    co_await Wait(2.0);
    if (GenericButton* b = next_level_button.get()) {
        b->gameObject()->SetActive(true);
        b->enableButton(true);
    }
    if (GenericButton* b = replay_level_button.get()) {
        b->gameObject()->SetActive(true);
        b->enableButton(true);
    }
}

void LevelCompleteManager::MultiplyRewardClicked() {
    if (!LevelAds::IsRewardedAdReady()) {
        // Leaves the button usable, so the player can try again once a video is ready.
        if (GenericButton* b = claim_multipler_button.get()) b->enableButton(true);
        return;
    }
    Ref<LevelCompleteManager> self = this;
    LevelAds::PlayRewardedAd(
        AnalyticsManager::level_reward_boost_placement,
        [self](AdResult response) {
            if (LevelCompleteManager* m = self.get()) m->MultiplyRewardResponse(response);
        },
        AnalyticsManager::level_reward_boost_placement, AnalyticsManager::level_reward_boost_placement,
        resulting_multiplied_reward, AdRequesterType::level);
}

// Pays only for a completed video; the other answers at most bring the offer back.
void LevelCompleteManager::MultiplyRewardResponse(AdResult response) {
    GenericButton* claim = claim_multipler_button.get();
    switch (response) {
        case AdResult::Completed:
            if (CoinParticleSystem* coins = CoinParticleSystem::coinParticleSystem.get()) coins->SetUp(kCoinsInFlight);
            // Hidden once paid, so the same reward cannot be multiplied twice.
            if (claim) claim->gameObject()->SetActive(false);
            if (SaveDataManager* saves = SaveDataManager::saveDataManager) {
                // The plain reward is in the save already. For 85 and an offer of 4 this adds 340,
                // and the reward line below then reads 425.
                saves->save_data.IncrementCoinCount(CoinsTimes(actual_reward, coin_multiplier_offer));
                saves->saveGame();
            }
            // The reward line shows what the birthday brought in all.
            if (Label* l = normal_reward_text.get()) l->SetText(Coins(actual_reward * (1 + coin_multiplier_offer)));
            if (GameManager* game = LevelAccess::Game()) game->UpdateCoinCountUI();
            // A Closed answer can come after Completed; this flag stops it from showing the button
            // again.
            reward_was_granted = true;
            break;
        case AdResult::NotShown:
        case AdResult::Closed:
            if (response == AdResult::Closed && reward_was_granted) break;  // paid: the offer is over
            // Failed or closed early: the offer stands and can be taken again.
            if (claim) {
                claim->gameObject()->SetActive(true);
                claim->enableButton(true);
            }
            break;
        default:
            break;
    }
}

// Runs the next step once the curtain reports that it is up, or at once when the level has no
// curtain. An answer of false does not run it.
void LevelCompleteManager::OpenLoadingScreen(std::function<void(bool)> then) {
    AssetsManager* assets = LevelAccess::Assets();
    LoadingScreenWidget* curtain = assets ? assets->loading_screen.get() : nullptr;
    if (!curtain) {
        then(true);
        return;
    }
    curtain->OpenLoadingScreen([then](bool activated) {
        if (activated) then(activated);
    });
}

void LevelCompleteManager::NextLevelPressed() {
    // Shared with ReplayLevelClicked: the first of the two buttons pressed wins, and further
    // presses while the curtain opens do nothing.
    if (leaving_) return;
    leaving_ = true;
    Ref<LevelCompleteManager> self = this;
    OpenLoadingScreen([self](bool activated) {
        if (LevelCompleteManager* m = self.get()) m->LoadNextLevel(activated);
    });
}

// Chooses what stands between the birthday and the next scene: the rating prompt, an interstitial
// or nothing. Each way ends in ActuallyGoToNextLevel.
void LevelCompleteManager::LoadNextLevel(bool) {
    GameManager* game = LevelAccess::Game();
    const int level_number = game ? game->GetLevelNumber() : current_age + 1;
    Ref<LevelCompleteManager> self = this;
    // Level numbers run one above the index, so this is the level of age 0.
    if (level_number == 1) {
        AssetsManager* assets = LevelAccess::Assets();
        if (RateUsWidget* rate = assets ? assets->rateUsWidget.get() : nullptr) {
            rate->SetUp([self](int32_t result) {
                if (LevelCompleteManager* m = self.get()) m->RateUsComplete(result);
            });
            // The prompt's answer carries the flow on through RateUsComplete; going further here
            // would leave the level under the open prompt.
            return;
        }
        Log::Error("LevelCompleteManager: no rating prompt in this level");
        RateUsComplete(0);
        return;
    }
    if (LevelAds::CanPlayInterstitial(level_number, SectionsPassed())) {
        PlayLevelEndInterstitial();
        return;
    }
    ActuallyGoToNextLevel(AdResult::NotShown);
}

// The interstitial before leaving; whatever it answers, the player moves on.
void LevelCompleteManager::PlayLevelEndInterstitial() {
    Ref<LevelCompleteManager> self = this;
    LevelAds::PlayInterstitialAd(
        AnalyticsManager::level_end_placement,
        [self](AdResult response) {
            if (LevelCompleteManager* m = self.get()) m->ActuallyGoToNextLevel(response);
        },
        AdRequesterType::level);
}

// The rating result does not change the route; it only marks that the prompt is done.
void LevelCompleteManager::RateUsComplete(int) {
    if (LevelEndInterstitialReady()) {
        PlayLevelEndInterstitial();
        return;
    }
    ActuallyGoToNextLevel(AdResult::NotShown);
}

void LevelCompleteManager::ActuallyGoToNextLevel(AdResult) {
    GameManager* game = LevelAccess::Game();
    SaveDataManager* saves = SaveDataManager::saveDataManager;
    // Taken from the level just played, not from the save, whose index is already one higher.
    const int level_index = game ? game->GetLevelIndex() : current_age;
    Engine& engine = Engine::Current();
    if (level_index < GlobalSystemsManager::max_level_index) {
        // Gifts still queued from earlier birthdays count too, not just the one from this level.
        const bool gifts_waiting = saves && !saves->save_data.gifts_to_grant.empty();
        engine.LoadScene(gifts_waiting ? GlobalVariables::gift_selection_scene : GlobalVariables::home_scene);
        return;
    }
    // The child is grown up: the story starts over, keeping only the player's settings, and the
    // album of the life that ended opens before the new life's first level.
    const int life = GlobalSystemsManager::StartNewLife();
    // A negative number means there is no finished life to show, so the new life's first level
    // opens directly.
    if (life < 0) {
        engine.LoadScene(GlobalVariables::LevelSceneName(0));
        return;
    }
    // Set before the scene loads, so that the request is waiting when the album opens.
    LifeAlbum::request = AlbumRequest{life, true};
    engine.LoadScene(GlobalVariables::album_scene);
}

// The completion stands: nothing here takes back the coins, the new age or the queued gift.
void LevelCompleteManager::ReplayLevelClicked() {
    if (leaving_) return;
    leaving_ = true;
    GameManager* game = LevelAccess::Game();
    FAIL_IF_UNWIRED(game);
    if (AnalyticsManager::ActiveAnalytics())
        if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics())
            dna->LevelEvent(deltaDNAEventName::level_replay, game->GetLevelNumber());
    // The callback holds the level controller, not this window, so the restart does not depend on
    // the window still existing.
    Ref<GameManager> target = game;
    OpenLoadingScreen([target](bool activated) {
        if (GameManager* g = target.get()) g->ResartLevel(activated);
    });
}

// A Ref member added to the class belongs in this list as well, since the visitor sees only what
// is passed to it.
void LevelCompleteManager::ForEachRef(RefVisitor& refs) {
    refs(age_text, value_multipler_indication_text, age_progress_bar, next_level_button, replay_level_button,
         claim_multipler_button, confetti_explosion, confetti_rain, window_animator, normal_reward_panel,
         normal_reward_text);
}

}  // namespace sprout
