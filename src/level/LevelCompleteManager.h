#pragma once
#include <functional>
#include <optional>

#include "foundation/SaveData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/ui/Label.h"
#include "presentation/meters/BossLifeBar.h"
#include "presentation/ui_kit/GenericButton.h"
#include "services/AdResult.h"

namespace sprout {

// The end of a level: pays the reward, records the new age, queues the birthday gift, plays
// the birthday, offers to multiply the reward by a video and leads on (rating prompt after the
// first level, an interstitial when allowed, then home, the gift selection, or a fresh start
// after the last level). Callers show its object, set all_stats_100 and call SetUp.
class LevelCompleteManager : public Behaviour<LevelCompleteManager> {
  public:
    static constexpr int kCoinsInFlight = 25;

    int current_age = 0;
    Ref<Label> age_text;
    Ref<Label> value_multipler_indication_text;
    Ref<BossLifeBar> age_progress_bar;
    Ref<GenericButton> next_level_button;
    Ref<GenericButton> replay_level_button;
    Ref<GenericButton> claim_multipler_button;
    Ref<Object> confetti_explosion;
    Ref<Object> confetti_rain;
    Ref<Animator> window_animator;
    Ref<Object> normal_reward_panel;
    Ref<Label> normal_reward_text;
    static constexpr int kCoinMultiplierOffer = 4;
    static constexpr int kNormalRewardAmount = 50;
    static constexpr float kStartingGuageValue = 50.f;
    int coin_multiplier_offer = kCoinMultiplierOffer;
    int normal_reward_amount = kNormalRewardAmount;
    float starting_guage_value = kStartingGuageValue;
    int actual_reward = 0;
    int resulting_multiplied_reward = 0;
    int temp_reward = 0;
    bool all_stats_100 = false;
    std::optional<GiftGroup> temp_gift_group;
    bool reward_was_granted = false;

    void SetUp(bool all_stats);
    void SetUp();
    void ActuallyDoSetUp(int response);
    int GetExtraRewardAmount();
    // The bonus for meters ending at `c` over a start of `start` each: their summed gain,
    // truncated toward zero, never negative (the balance tool pays levels with it).
    static int BonusFor(const CharacterSaveData& c, float start);
    void UnlockLevelGift();
    Sequence ProcessEvents();
    void NextLevelPressed();
    void LoadNextLevel(bool activated);
    void RateUsComplete(int result);
    void ActuallyGoToNextLevel(AdResult response);
    void ReplayLevelClicked();
    void MultiplyRewardClicked();
    void MultiplyRewardResponse(AdResult response);

    // True once this play's completion was saved and paid.
    bool Committed() const { return committed_; }

    void Start() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void PlayLevelEndInterstitial();
    void OpenLoadingScreen(std::function<void(bool)> then);
    bool committed_ = false;
    bool leaving_ = false;
};

}  // namespace sprout
