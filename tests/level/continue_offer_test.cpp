// The continue offer after a failed level, played on the fixture level with scripted ads.
#include <gtest/gtest.h>

#include <filesystem>

#include "level/ContinueGameWidget.h"
#include "level/LevelTestSupport.h"

namespace sprout {
namespace {

using testing::LevelFixture;
using testing::LevelHarness;

// Section 1's first answer empties the heart, so the level fails at question 2 after one answer.
LevelFixture FatalSecondQuestion() {
    LevelFixture f;
    // The heart stands at 60 when this answer is given, so -80 takes it below zero, while the
    // brain and moral meters are not what fails the level.
    f.level["sections"][1]["choices_data"]["data"][0]["heart_impact"] = -80;
    return f;
}

// Holds only the harness and looks the widgets up at each call, so it finds the new scene's
// widgets after a reload. The lookups need the level's assets to exist, so they must not be used
// while the scene is being replaced.
struct Offer {
    LevelHarness& h;
    ContinueGameWidget& widget() { return *h.assets().continue_game_widget.get(); }
    bool Open() { return widget().my_generic_window_widget->gameObject()->activeSelf(); }
    bool NoThanksShown() { return widget().no_thanks_button->activeSelf(); }
    std::string Seconds() { return widget().time_display_text->text; }
    GenericButton& Coins() { return *widget().use_coins_to_continue_button.get(); }
    GenericButton& Video() { return *widget().watch_video_to_continue_button.get(); }
    GenericButton& NoThanks() { return *widget().no_thanks_button->GetComponent<GenericButton>(); }
};

// Plays to the failure at question 2 and waits until the offer is up.
void FailAtSecondQuestion(LevelHarness& h) {
    // RunUntil gives a value of at least 0 once its condition holds, which is what the assertions
    // test. A failed ASSERT leaves this helper only, not the test that called it.
    h.StartLevel();
    h.Answer(0);  // +10 each: 60/60/60
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
    h.Tap(0);  // heart -80
    ASSERT_GE(h.RunUntil([&] { return Offer{h}.Open(); }, 8.0), 0.0) << "no continue offer";
}

// Waits for the reload to reach the failed question again.
void ExpectResumedAtSecondQuestion(LevelHarness& h, float start_time) {
    ASSERT_GE(h.RunUntil(
                  [&] {
                      // The order of these conditions matters: during the reload the assets and
                      // the level manager can be absent, and the short circuit keeps the section
                      // from being looked up before they are back.
                      return LevelAccess::Assets() && h.game().level_instance_manager && h.active() == h.section(1) &&
                             h.QuestionShown();
                  },
                  10.0),
              0.0)
        << "the level did not resume at the failed question";
    // The fatal answer must leave no trace: the meters are the 60 reached after the first answer,
    // not 60 - 80.
    const CharacterSaveData& c = h.game().active_character_save_data;
    EXPECT_FLOAT_EQ(c.brain_health, 60.f);
    EXPECT_FLOAT_EQ(c.heart_health, 60.f) << "the meters before the fatal answer";
    EXPECT_FLOAT_EQ(h.game().gameplay_start_time, start_time) << "play time counts from the first start";
    // The request to continue is used up by the resume, so a later start is an ordinary one.
    EXPECT_EQ(h.global().continue_from_question, -1);
}

TEST(ContinueOffer, CoinsButtonNeedsThePriceAndPayingSavesBeforeTheReload) {
    // Exactly the price, and one coin short of it.
    for (int coins : {200, 199}) {
        SCOPED_TRACE(coins);
        LevelHarness h(FatalSecondQuestion());
        h.save().coin_count = coins;
        FailAtSecondQuestion(h);
        Offer offer{h};
        EXPECT_EQ(offer.Coins().button_text->text, "<sprite=0> 200");
        EXPECT_EQ(offer.Coins().button_enabled, coins >= 200);
        if (coins < 200) {
            // The other ways out still work: the video button, and the decline control from 3 s.
            EXPECT_TRUE(offer.Video().button_enabled);
            // The decline control appears at 3 s; the extra 0.05 s leaves room for whole frames.
            h.engine.RunFor(3.05);
            EXPECT_TRUE(offer.NoThanksShown());
            continue;
        }
        // Read before the click, because the reload that follows is what could reset it.
        const float start = h.game().gameplay_start_time;
        offer.Coins().OnPointerClick({});
        EXPECT_EQ(h.save().coin_count, 0);
        // No frame has run since the click, so the file can hold 0 only if the payment was saved
        // within the click itself.
        auto file = SaveDataManager::ReadFileJson(nullptr);
        ASSERT_TRUE(file);
        EXPECT_EQ((*file)["coin_count"], 0) << "paid and saved at once";
        EXPECT_EQ(h.assets().coin_count_text->text, "0");
        ExpectResumedAtSecondQuestion(h, start);
        // Checked again after the reload, which must neither charge a second time nor bring the
        // coins back.
        EXPECT_EQ(h.save().coin_count, 0);
    }
}

TEST(ContinueOffer, CountdownReadsInGameTimeAndNeverDecidesByItself) {
    LevelHarness h(FatalSecondQuestion());
    FailAtSecondQuestion(h);
    Offer offer{h};
    EXPECT_EQ(offer.Seconds(), "5");
    EXPECT_FALSE(offer.NoThanksShown());
    // The ring that empties is the clock's own size (less its outline), not a dot at its middle.
    const Rect ring = offer.widget().circle_fill->gameObject()->parent()->GetComponent<RectTransform>()->WorldRect();
    const Rect fill = offer.widget().circle_fill->GetComponent<RectTransform>()->WorldRect();
    EXPECT_GT(fill.width, ring.width * 0.9f);
    EXPECT_GT(fill.height, ring.height * 0.9f);
    const float start = offer.widget().start_time;
    // Times are measured from the widget's own start, so the steps do not add up their frame
    // rounding.
    auto run_to = [&](double t) { h.RunUntil([&] { return Time::time - start >= t; }); };
    // The number shown is the remaining time rounded up: at 0.95 s there are 4.05 s left, which
    // reads 5, and at 1.02 s there are 3.98 s left, which reads 4. At 4.98 s it still reads 1, and
    // 0 appears only when the time is gone.
    run_to(0.95);
    EXPECT_EQ(offer.Seconds(), "5");
    run_to(1.02);
    EXPECT_EQ(offer.Seconds(), "4");
    run_to(2.95);
    EXPECT_FALSE(offer.NoThanksShown());
    run_to(3.0);
    EXPECT_TRUE(offer.NoThanksShown()) << "the decline control shows with 2 s left";
    // It pops in, and is at its full size a moment later.
    auto scale = [&] { return offer.widget().no_thanks_button->GetComponent<RectTransform>()->LocalScale().x; };
    // Sampled just as the control appears, while it is still growing.
    EXPECT_LT(scale(), 0.9f);
    run_to(3.0 + ContinueGameWidget::kNoThanksPopSeconds + 0.02);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    run_to(4.98);
    EXPECT_EQ(offer.Seconds(), "1");
    run_to(5.0);
    EXPECT_EQ(offer.Seconds(), "0");
    // The widget switches itself off at zero, but its window stays up and waits for the player.
    EXPECT_FALSE(offer.widget().enabled());
    EXPECT_FLOAT_EQ(offer.widget().circle_fill->fill_amount, 0.f);
    h.engine.RunFor(20.0);
    EXPECT_TRUE(offer.Open()) << "running out leaves the offer open";
    EXPECT_EQ(h.engine.ActiveSceneName(), "level_7");
}

TEST(ContinueOffer, VideoContinuesOnlyAfterTheRewardThenTheClose) {
    LevelHarness h(FatalSecondQuestion());
    FailAtSecondQuestion(h);
    Offer offer{h};
    const float start = h.game().gameplay_start_time;

    // Responses are scripted by number: 0 is a failure to show, 1 the reward and 2 the close. They
    // arrive in later frames, so the button can be seen disabled straight after the click.
    h.ads->rewarded_responses = {2};  // closed early
    offer.Video().OnPointerClick({});
    EXPECT_FALSE(offer.Video().button_enabled) << "disabled while the video is out";
    h.engine.RunFrames(3);
    EXPECT_TRUE(offer.Video().button_enabled) << "closed without a reward: the player may retry";
    EXPECT_TRUE(offer.Open());

    h.ads->rewarded_responses = {0};  // failed to show
    offer.Video().OnPointerClick({});
    h.engine.RunFrames(3);
    EXPECT_TRUE(offer.Video().button_enabled);

    // The reward comes first and the close second; the close alone, as in the first attempt, did
    // not continue the level.
    h.ads->rewarded_responses = {1, 2};
    offer.Video().OnPointerClick({});
    ASSERT_EQ(h.ads->rewarded_played.back(), "Revive");
    // Taken after the click and before the reload, so a charge made while resuming would show.
    const int coins = h.save().coin_count;
    ExpectResumedAtSecondQuestion(h, start);
    EXPECT_EQ(h.save().coin_count, coins) << "a video continue is free";
}

TEST(ContinueOffer, DecliningGoesHomeWithTheSaveFromDisk) {
    LevelHarness h(FatalSecondQuestion());
    h.save().coin_count = 500;
    // Puts 500 on disk, so that the later change in memory can be told apart from what was saved.
    SaveDataManager::saveDataManager->saveGame();
    FailAtSecondQuestion(h);
    h.save().coin_count = 12345;  // unsaved: dropped by the way home
    // Just past the 3 s at which the decline control becomes available.
    h.engine.RunFor(3.1);
    Offer{h}.NoThanks().OnPointerClick({});
    ASSERT_GE(h.RunUntil([&] { return h.engine.ActiveSceneName() == "baby_room"; }, 5.0), 0.0);
    EXPECT_EQ(h.save().coin_count, 500);
    EXPECT_EQ(h.save().current_level_index, 0) << "the failed level is offered again";
    // Declining must leave no request behind, or the next start would jump to the failed question.
    EXPECT_EQ(h.global().continue_from_level, -1);
    EXPECT_EQ(h.global().continue_from_question, -1);
}

TEST(ContinueOffer, ContinuingTwiceWorksTheSameEachTime) {
    LevelHarness h(FatalSecondQuestion());
    // Two continues at 200 each leave 450 - 400 = 50.
    h.save().coin_count = 450;
    FailAtSecondQuestion(h);
    // Taken once and used for both resumes: the second continue must still count play time from
    // the first start.
    const float start = h.game().gameplay_start_time;
    Offer{h}.Coins().OnPointerClick({});
    ExpectResumedAtSecondQuestion(h, start);
    h.Tap(0);  // the same fatal answer again
    ASSERT_GE(h.RunUntil([&] { return Offer{h}.Open(); }, 8.0), 0.0);
    EXPECT_EQ(Offer{h}.Seconds(), "5") << "a fresh countdown";
    EXPECT_FALSE(Offer{h}.NoThanksShown());
    Offer{h}.Coins().OnPointerClick({});
    ExpectResumedAtSecondQuestion(h, start);
    EXPECT_EQ(h.save().coin_count, 50);
}

TEST(ContinueOffer, AFailureBeforeAnyAnswerResumesWithTheMetersThePlayBeganWith) {
    LevelHarness h(FatalSecondQuestion());
    // Three different values, none of them the usual 50, so that a reset to the defaults or a
    // mix-up between meters would show.
    h.save().current_character.brain_health = 70.f;
    h.save().current_character.heart_health = 40.f;
    h.save().current_character.moral_health = 30.f;
    h.save().coin_count = 200;
    h.StartLevel();
    // No answer has been given, so there is no earlier copy of the meters to go back to, and the
    // resume has to use those the play began with.
    ASSERT_FALSE(h.game().OLD_active_character_save_data);
    h.game().TriggerActivateFailedScenario();  // forced, as an authored failure does
    ASSERT_GE(h.RunUntil([&] { return Offer{h}.Open(); }, 3.0), 0.0);
    Offer{h}.Coins().OnPointerClick({});
    // Wait for the reload to begin before looking for a question: the one still on screen in the
    // old scene could otherwise pass for the resumed one.
    ASSERT_GE(h.RunUntil([&] { return h.engine.IsLoadPending() || !LevelAccess::Assets(); }, 3.0), 0.0);
    h.engine.RunFrames(2);
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }, 5.0), 0.0);
    EXPECT_EQ(h.active(), h.section(0));
    const CharacterSaveData& c = h.game().active_character_save_data;
    EXPECT_FLOAT_EQ(c.brain_health, 70.f);
    EXPECT_FLOAT_EQ(c.heart_health, 40.f);
    EXPECT_FLOAT_EQ(c.moral_health, 30.f);
}

TEST(ContinueOffer, AContinueAtAQuestionNoSectionAsksStartsTheLevelOver) {
    LevelHarness h;
    // The level matches the fixture's, level 7, so the request does apply here; it is question 99
    // that no section asks.
    h.global().continue_from_level = 7;
    h.global().continue_from_question = 99;
    h.StartLevel();
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }, 5.0), 0.0);
    EXPECT_EQ(h.active(), h.section(0));
    // The request is cleared even though it could not be met, so it does not come back at the next
    // start.
    EXPECT_EQ(h.global().continue_from_question, -1);
}

}  // namespace
}  // namespace sprout
