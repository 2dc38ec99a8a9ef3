// The level-complete screen on the fixture levels: rewards, the saved record, the birthday
// sequence, the multiplier, the way out and the fresh start after the last level.
#include <gtest/gtest.h>

#include "home/album/AlbumScene.h"
#include "level/LevelCompleteManager.h"
#include "level/LevelTestSupport.h"
#include "level/complete/LevelEndAds.h"
#include "level/complete/RateUsWidget.h"
#include "presentation/coins/CoinParticleSystem.h"

namespace sprout {
namespace {

using testing::LevelHarness;

// One frame at 60 per second, about 0.0167 s; the timing checks below allow two of these, about
// 0.033 s, either way.
constexpr double kFrame = 1.0 / 60.0;

// Short access to the completion screen of the level now active. It holds a reference, so the
// harness must outlive it.
struct Complete {
    LevelHarness& h;
    // Looked up again on each call, so after a reload it yields the new level's manager; a level
    // must be active, as nothing here checks for null.
    LevelCompleteManager& m() { return *h.active()->my_level_complete_manager.get(); }
    // False for an unset button as well as a hidden one. It reads the button object's own active
    // flag, not that of its parents.
    bool Shown(const Ref<GenericButton>& b) { return b && b->gameObject()->activeSelf(); }
};

// Scripted ads that can also say an interstitial is loaded.
class ReadyAds : public testing::ScriptedAds, public InterstitialReadiness {
  public:
    bool interstitial_ready = true;
    bool IsInterstitialReady() override { return interstitial_ready; }
};

// Builds nothing and reports success, so a test can see that the way out leads to this scene
// without the real gift screen. It has to be registered before the level is left.
void RegisterGiftStub(LevelHarness& h) {
    h.engine.RegisterScene("GiftSelection", [](Scene&) { return true; });
}

// Starts the fixture level with these stored meters and completes it at once.
void CompleteWith(LevelHarness& h, float brain, float heart, float moral, const std::string& scene = "level_7") {
    h.save().current_character.brain_health = brain;
    h.save().current_character.heart_health = heart;
    h.save().current_character.moral_health = moral;
    h.engine.LoadScene(scene);
    // The load requested above takes effect when a frame runs; without it the completion call
    // would not reach the new level.
    h.engine.RunFrames(1);
    h.game().ForceLevelCompleteButtonPressed();
}

// The reward is 50 plus whatever the three meters together gained over their starting 50 each. A
// net loss counts as zero, and the multiplied offer is four times the result.
TEST(LevelComplete, RewardIsFiftyPlusTheTruncatedNonNegativeMeterGain) {
    struct Case {
        float brain, heart, moral;
        // Traced: 100/100/100 gains 150, so 200; 60/40/45 sums to 5 below the start, so it stays
        // at 50; 60.9/50/50 gains 10.9, cut to 10, so 60.
        int reward;
    } cases[] = {{50, 50, 50, 50}, {100, 100, 100, 200}, {60, 40, 45, 50}, {60.9f, 50, 50, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.brain) + "/" + ::testing::PrintToString(c.heart) + "/" +
                     ::testing::PrintToString(c.moral));
        LevelHarness h;
        CompleteWith(h, c.brain, c.heart, c.moral);
        Complete s{h};
        // No frame has run since completion, so the amounts and button texts must be set within
        // the completing call itself, long before the panel shows them.
        EXPECT_EQ(s.m().actual_reward, c.reward);
        EXPECT_EQ(s.m().resulting_multiplied_reward, 4 * c.reward);
        EXPECT_EQ(s.m().normal_reward_text->text, "<sprite=0> " + std::to_string(c.reward));
        EXPECT_EQ(s.m().claim_multipler_button->button_text->text, "<sprite=0> " + std::to_string(4 * c.reward));
        EXPECT_EQ(s.m().value_multipler_indication_text->text, "<size=70%>x</size>4");
        EXPECT_EQ(h.save().coin_count, 100 + c.reward);
        // The counter keeps the old amount until the reward is revealed, then counts up to it.
        EXPECT_EQ(h.assets().coin_count_text->text, "100") << "not before the reward shows";
        // The record already holds the new total here; only the displayed counter waits for the
        // panel.
        h.RunUntil([&] { return s.m().normal_reward_panel->activeSelf(); });
        EXPECT_NE(h.assets().coin_count_text->text, std::to_string(100 + c.reward)) << "counting, not jumping";
        h.RunUntil([&] { return h.assets().coin_count_text->text == std::to_string(100 + c.reward); });
        // Repeated after the wait because the wait's result is not checked: if it ran out of time,
        // this line is what fails.
        EXPECT_EQ(h.assets().coin_count_text->text, std::to_string(100 + c.reward));
    }
}

TEST(LevelComplete, TheSavedRecordHoldsTheNewAgeTheCoinsAndResetMeters) {
    LevelHarness h;
    RegisterGiftStub(h);
    CompleteWith(h, 80, 70, 60);
    // Read from disk straight after completion, with no frame in between, so the save must not
    // depend on the birthday sequence playing out.
    auto file = SaveDataManager::ReadFileJson(nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["current_level_index"], 8);
    // 100 to start with, 50 for finishing, and gains of 30, 20 and 10 from meters at 80, 70 and
    // 60.
    EXPECT_EQ((*file)["coin_count"], 100 + 50 + 60);
    EXPECT_EQ((*file)["current_character"]["brain_health"], 50.0);
    EXPECT_EQ((*file)["current_character"]["heart_health"], 50.0);
    EXPECT_EQ((*file)["current_character"]["moral_health"], 50.0);
    EXPECT_EQ((*file)["ftue_flow_handled"], false) << "no analytics here: the first-time flow is not ended unheard";
    // The shipped gift table has a group for age 7; it is queued once.
    ASSERT_EQ((*file)["gifts_to_grant"].size(), 1u);
    EXPECT_FLOAT_EQ(h.game().active_character_save_data.brain_health, 50.f) << "the live meters read 50 too";
    EXPECT_TRUE(Complete{h}.m().Committed());
}

// One empty meter is enough, however high the others are: completion is refused, no reward is
// added and the failure window opens instead.
TEST(LevelComplete, AMeterAtZeroTurnsTheEndIntoAFailureAndNothingIsSaved) {
    LevelHarness h;
    CompleteWith(h, 0, 80, 80);
    EXPECT_FALSE(Complete{h}.m().Committed());
    EXPECT_FALSE(std::filesystem::exists(SaveDataManager::SaveFilePath()));
    // The wait returns the time it took, or a negative number when the limit passes first, hence
    // the check against zero.
    ASSERT_GE(h.RunUntil([&] { return h.assets().level_failed_window->gameObject()->activeSelf(); }, 2.0), 0.0);
    EXPECT_EQ(h.save().coin_count, 100);
}

TEST(LevelComplete, BirthdaySequenceTakesThreeAndAQuarterSeconds) {
    LevelHarness h;
    // Set before completing, so that the claim button is on offer when the reward is revealed.
    h.ads->rewarded_ready = true;
    CompleteWith(h, 50, 50, 50);
    Complete s{h};
    const double start = Time::time;
    EXPECT_EQ(s.m().age_text->text, "7");
    EXPECT_FALSE(s.m().normal_reward_panel->activeSelf());
    EXPECT_FALSE(s.Shown(s.m().claim_multipler_button));
    // Counted from completion, since no frame ran before this wait. The age has turned from 7 to 8
    // by the time the panel appears.
    const double reward = h.RunUntil([&] { return s.m().normal_reward_panel->activeSelf(); });
    EXPECT_NEAR(reward, 1.25, 2 * kFrame);
    EXPECT_EQ(s.m().age_text->text, "8");
    EXPECT_TRUE(s.m().confetti_explosion->activeSelf());
    EXPECT_FALSE(s.m().age_progress_bar->gameObject()->activeSelf());
    EXPECT_TRUE(s.Shown(s.m().claim_multipler_button)) << "a video is ready";
    EXPECT_FALSE(s.Shown(s.m().next_level_button));
    h.RunUntil([&] { return s.Shown(s.m().next_level_button); });
    // Measured from completion, not from the reveal: 1.25 s to the reward, then 2 s more until the
    // way on appears.
    EXPECT_NEAR(Time::time - start, 3.25, 2 * kFrame);
    EXPECT_TRUE(s.Shown(s.m().replay_level_button));
}

TEST(LevelComplete, NoVideoReadyNoClaimButton) {
    LevelHarness h;
    h.ads->rewarded_ready = false;
    CompleteWith(h, 50, 50, 50);
    Complete s{h};
    // The next button comes after the moment the claim button would appear, so waiting for it
    // proves the offer was left out and not merely late.
    h.RunUntil([&] { return s.Shown(s.m().next_level_button); });
    EXPECT_FALSE(s.Shown(s.m().claim_multipler_button));
}

TEST(LevelComplete, MultiplierGrantedThenClosedPaysFourTimesAndHidesTheOffer) {
    struct Case {
        std::vector<int> responses;
        int extra;
        bool claim_shown;
    } cases[] = {{{1, 2}, 240, false}, {{2}, 0, true}, {{0}, 0, true}};
    for (const Case& c : cases) {
        LevelHarness h;
        CompleteWith(h, 60, 50, 50);
        Complete s{h};
        h.RunUntil([&] { return s.Shown(s.m().claim_multipler_button); });
        // Taken after completion, so it already includes the plain reward: 100 + 60 = 160.
        const int before = h.save().coin_count;
        h.ads->rewarded_responses = c.responses;
        s.m().claim_multipler_button->OnPointerClick({});
        h.engine.RunFrames(4);
        ASSERT_EQ(h.ads->rewarded_played.back(), "Level Reward Boost");
        EXPECT_EQ(h.save().coin_count, before + c.extra);
        EXPECT_EQ(s.Shown(s.m().claim_multipler_button), c.claim_shown);
        if (c.claim_shown) {
            EXPECT_TRUE(s.m().claim_multipler_button->button_enabled) << "the offer can be taken again";
        }
        if (c.extra) {
            EXPECT_EQ((*SaveDataManager::ReadFileJson(nullptr))["coin_count"], before + c.extra);
            EXPECT_GT(h.assets().coin_prticle_system->CoinsFlying(), 0) << "the coins fly";
            // Unlike the first reward, the counter shows the full sum within these few frames, 160
            // + 240 = 400, while the coins are still in flight.
            EXPECT_EQ(h.assets().coin_count_text->text, std::to_string(before + c.extra));
            EXPECT_EQ(s.m().normal_reward_text->text, "<sprite=0> " + std::to_string(s.m().actual_reward + c.extra))
                << "the reward line shows the boosted total";
        }
    }
}

TEST(LevelComplete, FirstLevelShowsTheRatingPromptEveryTimeBeforeAnyInterstitial) {
    auto ready = std::make_unique<ReadyAds>();
    // Ownership moves to the ad backend below; this plain pointer stays behind so the test can
    // read what was played.
    ReadyAds* ads = ready.get();
    LevelHarness h;
    // Installed after the harness is built, so that this backend is the one in use; the test
    // watches `ads` and not `h.ads`.
    LevelAds::SetBackend(std::move(ready));
    ads->allow_interstitial_from = 0;
    RegisterGiftStub(h);
    // Round 0 declines the prompt, goes on to the gifts, then reloads and completes the level
    // again. Round 1 replays from that screen and stops once the prompt is up, which shows that an
    // earlier "no" does not silence it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 0) {
            CompleteWith(h, 50, 50, 50, "level_0");
        } else {
            // Replayed from the screen: the same level scene again, completed again.
            Complete s{h};
            h.RunUntil([&] { return s.Shown(s.m().replay_level_button); });
            s.m().replay_level_button->OnPointerClick({});
            // The replay button does not load at once. Running the single frame before a load is
            // pending would complete the old level again.
            ASSERT_GE(h.RunUntil([&] { return h.engine.IsLoadPending(); }, 3.0), 0.0);
            h.engine.RunFrames(1);
            h.game().ForceLevelCompleteButtonPressed();
        }
        Complete s{h};
        h.RunUntil([&] { return s.Shown(s.m().next_level_button); });
        s.m().next_level_button->OnPointerClick({});
        RateUsWidget* rate = h.assets().rateUsWidget.get();
        ASSERT_GE(h.RunUntil([&] { return rate->genericWindowWidget->gameObject()->activeSelf(); }, 3.0), 0.0);
        EXPECT_TRUE(ads->interstitials_played.empty()) << "the prompt comes first";
        if (round == 0) {
            rate->NoClicked();
            ASSERT_GE(h.RunUntil([&] { return !ads->interstitials_played.empty(); }, 3.0), 0.0);
            EXPECT_EQ(ads->interstitials_played[0], "level_end") << "a loaded interstitial follows the prompt";
            // Emptied so that the check in round 1 sees only what played since.
            ads->interstitials_played.clear();
            ASSERT_GE(h.RunUntil([&] { return h.engine.ActiveSceneName() == "GiftSelection"; }, 3.0), 0.0);
            // Back to the level to play it again.
            h.engine.LoadScene("level_0");
            h.engine.RunFrames(1);
            h.game().ForceLevelCompleteButtonPressed();
        }
    }
    // Finished three times, but its gift group is queued once.
    EXPECT_EQ(h.save().gifts_to_grant.size(), 1u);
}

TEST(LevelComplete, LaterLevelsPlayAnAllowedInterstitialThenGoOn) {
    for (bool allowed : {true, false}) {
        LevelHarness h;
        RegisterGiftStub(h);
        // With 0 an interstitial may play from the start; 1000 is out of this test's reach. Both
        // ways must lead to the same scene, so a withheld ad cannot block the exit.
        h.ads->allow_interstitial_from = allowed ? 0 : 1000;
        CompleteWith(h, 50, 50, 50);
        Complete s{h};
        h.RunUntil([&] { return s.Shown(s.m().next_level_button); });
        s.m().next_level_button->OnPointerClick({});
        ASSERT_GE(h.RunUntil([&] { return h.engine.ActiveSceneName() == "GiftSelection"; }, 4.0), 0.0)
            << "a gift is queued, so the gift selection comes next";
        EXPECT_EQ(h.ads->interstitials_played.size(), allowed ? 1u : 0u);
    }
}

TEST(LevelComplete, NoQueuedGiftGoesStraightHome) {
    LevelHarness h;
    RegisterGiftStub(h);
    CompleteWith(h, 50, 50, 50);
    // Completing level 7 queues a gift, so the queue has to be emptied after completion, not
    // before.
    h.save().gifts_to_grant.clear();
    // Called directly, past the buttons and ads, to test only the choice of the next scene. The
    // gift stub is registered so that a wrong turn would show up by name.
    Complete{h}.m().ActuallyGoToNextLevel(AdResult::NotShown);
    h.engine.RunFrames(1);
    EXPECT_EQ(h.engine.ActiveSceneName(), "baby_room");
}

TEST(LevelComplete, AfterTheLastLevelTheSaveStartsOverKeepingOnlyTheSettings) {
    LevelHarness h;
    CompleteWith(h, 50, 50, 50);
    // A reference to the live record, so the assignments below change what the way out will work
    // from.
    SaveData& old = h.save();
    old.haptics_enabled = true;
    old.rate_us_yes = true;
    old.background_music = false;
    old.all_music = false;
    // This flag, the coins and the gift get no line of their own in `expected`, so they must come
    // back with the values of a fresh record.
    old._MAX_ADVERTISING_CONSENT = false;
    old.coin_count = 999;
    old.unlocked_gifts = {GiftID::FISH_shark};
    // Changed only after completion, so the level was finished and saved as age 7 and just the way
    // out takes it for the last one.
    h.active()->level_index = 18;  // as if this were the level of age 18
    AlbumScene::Register(h.engine);
    Complete{h}.m().ActuallyGoToNextLevel(AdResult::Completed);
    auto file = SaveDataManager::ReadFileJson(nullptr);
    ASSERT_TRUE(file);
    // Starts from a fresh record and overrides only what may survive. Comparing the whole record
    // means a field carried over by mistake fails the test too.
    Json expected = SaveData().ToJson();
    // Expected to be true although this test never sets it.
    expected["privacy_policy_accepted"] = true;
    expected["haptics_enabled"] = true;
    expected["rate_us_yes"] = true;
    expected["background_music"] = false;
    expected["all_music"] = false;
    // Dropped on both sides, as these two need not match between separately made records.
    for (const char* volatile_key : {"save_id", "hash_of_contents"}) {
        expected.erase(volatile_key);
        file->erase(volatile_key);
    }
    EXPECT_EQ(*file, expected);
    // The life's album opens between the last birthday and the new life's first level.
    h.engine.RunFrames(1);
    EXPECT_EQ(h.engine.ActiveSceneName(), "album");
}

}  // namespace
}  // namespace sprout
