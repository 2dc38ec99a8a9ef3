#include <gtest/gtest.h>

#include <cmath>

#include "LevelTestSupport.h"
#include "level/AffectSaveDataWidget.h"
#include "level/ContinueGameWidget.h"
#include "level/LevelCompleteManager.h"
#include "level/PlaceableObjectAffectSaveDataWidget.h"
#include "level/WallPaperAffectSaveDataWidget.h"
#include "platform/engine/Animator.h"
#include "platform/engine/CameraBrain.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"
#include "presentation/meters/BossLifeBar.h"
#include "presentation/meters/StatusBarsWidget.h"

namespace sprout {
namespace {

using testing::LevelFixture;
using testing::LevelHarness;

// One simulated frame, used as the tolerance for measured times: a condition can be noticed only
// at a frame boundary. Sums of several measurements allow several frames, and the extra 1e-6
// absorbs rounding.
constexpr double kFrame = 1.0 / 60.0;

// ---------------------------------------------------------------- the controller's rules

TEST(LevelPlayRules, ImpactsAreClampedAndTheStatusTestsUseTheClosedRange) {
    // Each row is one answer applied to one set of meters. In the first, brain 80 + 30 = 110 is
    // cut to 100; in the second, heart 50 - 60 = -10 is cut to 0 and counts as failed. The rows
    // with 0.5 and 99.9 show that being close to an end is neither failed nor perfect, and perfect
    // needs all three meters at 100.
    struct Case {
        float brain, heart, moral;  // before
        float db, dh, dm;           // impacts
        float eb, eh, em;           // after
        bool failed, perfect;
    } cases[] = {
        {80, 50, 50, 30, 0, 0, 100, 50, 50, false, false},
        {50, 50, 50, 0, -60, 0, 50, 0, 50, true, false},
        {50, 50, 0.5f, 0, 0, 0, 50, 50, 0.5f, false, false},
        {95, 95, 95, 5, 5, 5, 100, 100, 100, false, true},
        {99.9f, 100, 100, 0, 0, 0, 99.9f, 100, 100, false, false},
        {10, 10, 10, -15, 2.5f, -10, 0, 12.5f, 0, true, false},
    };
    Engine engine;
    Time::Reset();
    Object* o = Object::Create("game");
    auto* game = o->AddComponent<GameManager>();  // no global services: nothing but the record
    for (const Case& c : cases) {
        // The same GameManager serves all rows, so all three meters are set again here and no row
        // depends on the one before it.
        game->active_character_save_data.brain_health = c.brain;
        game->active_character_save_data.heart_health = c.heart;
        game->active_character_save_data.moral_health = c.moral;
        ChoiceData answer;
        answer.brain_impact = c.db;
        answer.heart_impact = c.dh;
        answer.moral_impact = c.dm;
        game->UpdateHealthValues(answer);
        SCOPED_TRACE(::testing::Message() << c.brain << "/" << c.heart << "/" << c.moral);
        EXPECT_FLOAT_EQ(game->active_character_save_data.brain_health, c.eb);
        EXPECT_FLOAT_EQ(game->active_character_save_data.heart_health, c.eh);
        EXPECT_FLOAT_EQ(game->active_character_save_data.moral_health, c.em);
        // The OLD record is the state before the impacts. In the second row it must still hold
        // heart 50 while the current record already reads 0.
        ASSERT_TRUE(game->OLD_active_character_save_data.has_value());
        EXPECT_FLOAT_EQ(game->OLD_active_character_save_data->heart_health, c.heart);
        EXPECT_EQ(game->DidAnyStatusReachZero(), c.failed);
        EXPECT_EQ(game->DidAllStatusReachOneHundred(), c.perfect);
    }
    // With no level running, both the index and the number report -1 rather than a valid level.
    EXPECT_EQ(game->GetLevelIndex(), -1);
    EXPECT_EQ(game->GetLevelNumber(), -1);
}

TEST(LevelPlayRules, ProgressLineWidthScaleAndFill) {
    // The widths grow by 130 for each section: 130 * n - 70 gives 190 for 2 sections, 320 for 3
    // and 1100 for 9. The scale is the same in the rows from 2 to 8 and drops at 9, where the
    // longer line has to be drawn smaller.
    struct Case {
        int sections;
        float width, scale;
    } cases[] = {{2, 190.f, 0.2756779f},
                 {3, 320.f, 0.2756779f},
                 {5, 580.f, 0.2756779f},
                 {8, 970.f, 0.2756779f},
                 {9, 1100.f, 0.2270014f}};
    Engine engine;
    Object* root = Object::Create("progress");
    auto* widget = root->AddComponent<InternalLevelProgressionWidget>();
    Object* line = Object::Create("line", root);
    auto* rect = line->AddComponent<RectTransform>();
    rect->size_delta = {320.f, 60.f};
    widget->progress_line_rect = rect;
    widget->progress_FILL = Object::Create("fill", line)->AddComponent<Image>();
    widget->age_text = Object::Create("age", root)->AddComponent<Label>();
    for (const Case& c : cases) {
        // SetUp runs repeatedly on one widget, so the width must be computed from the section
        // count and not added to the width left by the previous call. The height set above has to
        // survive each call.
        widget->SetUp(7, c.sections);
        EXPECT_FLOAT_EQ(rect->size_delta.x, c.width) << c.sections;
        EXPECT_FLOAT_EQ(rect->size_delta.y, 60.f);
        EXPECT_FLOAT_EQ(line->transform.local_scale.z, c.scale) << c.sections;
    }
    EXPECT_EQ(widget->age_text->text, "AGE 7");
    widget->SetUp(7, 4);
    // Progress is the share of sections passed: 2 of 4 fills half of the line.
    widget->SetProgress(2);
    EXPECT_FLOAT_EQ(widget->progress_FILL->fill_amount, 0.5f);
    EXPECT_EQ(widget->sections_passed, 2);
}

// ---------------------------------------------------------------- one answer, end to end

TEST(LevelPlay, AnAnswerRunsTheMotherTheMetersAndTheTransitionOnTime) {
    LevelHarness h;
    h.StartLevel();
    LevelInstanceManager* first = h.section(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(h.active(), first);
    EXPECT_EQ(h.game().level_sections_count, 4);
    EXPECT_EQ(h.section(3)->internal_level_index, 3);
    EXPECT_FALSE(h.section(1)->gameObject()->activeSelf());
    // The progress line counts the section being played as well, so it starts at 1 and shows the
    // section index plus one.
    EXPECT_EQ(h.assets().internalLevelProgressionWidget->sections_passed, 1);

    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
    // Three answers take the three-answer layout, the fourth button stays hidden.
    EXPECT_EQ(h.button(0).gameObject()->GetComponent<RectTransform>()->anchored_position,
              h.panel().three_choices_positions[0]->anchored_position);
    EXPECT_FALSE(h.button(3).gameObject()->activeSelf());
    // The localised text of the answer's key, or the authored text when the table has none.
    EXPECT_EQ(h.button(0).button_text->text, GlobalSystemsManager::Translate("A_A510_9", "Kindly"));

    MotherWidget* mother = first->mother_widget.get();
    BossLifeBar* brain = h.assets().status_bars_widget->brain_bar;
    BossLifeBar* heart = h.assets().status_bars_widget->heart_bar;
    BossLifeBar* moral = h.assets().status_bars_widget->moral_bar;
    // The target is read before the tap, so the slide below is measured against a fixed point.
    const glm::vec3 on_screen = mother->on_screen_position->WorldPosition();

    h.Tap(0);
    EXPECT_TRUE(first->mother_virtual_camera->enabled());
    // The child reacts to a positive sum at once.
    EXPECT_TRUE(first->main_character->my_animator->IsTriggerSet("clapping"));

    // The time runs from the tap, since no frame passes between Tap and this call. The meters must
    // still be at 50 when the mother arrives.
    const double slide =
        h.RunUntil([&] { return glm::distance(mother->gameObject()->WorldPosition(), on_screen) < 1e-4f; });
    EXPECT_NEAR(slide, 0.3, kFrame + 1e-6);
    EXPECT_FLOAT_EQ(h.game().active_character_save_data.brain_health, 50.f);

    // This wait starts where the slide ended, so the two are added: 0.3 s of slide and 2 s more
    // put the impacts at 2.3 s after the tap. Two measurements can each be late by a frame, hence
    // the doubled tolerance.
    const double meters = h.RunUntil([&] { return h.game().active_character_save_data.brain_health > 50.f; });
    EXPECT_NEAR(slide + meters, 2.3, 2 * kFrame + 1e-6);
    // go_to_life is the share of the bar that the meter is heading for: a brain of 50 + 10 = 60
    // out of 100 gives 0.6. The 0.55 used for the other bars lies halfway between their old and
    // new targets.
    EXPECT_FLOAT_EQ(brain->go_to_life, 0.6f);
    EXPECT_FLOAT_EQ(heart->go_to_life, 0.5f) << "heart waits 0.3 s after brain";
    const double h_at = h.RunUntil([&] { return heart->go_to_life > 0.55f; });
    EXPECT_NEAR(h_at, 0.3, kFrame + 1e-6);
    // Moral follows heart by another 0.3 s, which puts the last meter at 2.3 + 0.3 + 0.3 = 2.9 s
    // after the tap.
    const double m_at = h.RunUntil([&] { return moral->go_to_life > 0.55f; });
    EXPECT_NEAR(m_at, 0.3, kFrame + 1e-6);
    ASSERT_NE(h.panel().impact_particles_widget.get(), nullptr);

    // 2 s later the view fades out over a share of the 1.5 s transition, the next section is
    // shown under the cover and cut to, and once the view has faded in again it takes over.
    LevelInstanceManager* second = h.section(1);
    // The length of one fade. It is spent twice, once before the next section is shown and once
    // more before that section becomes the active one, so for that long the second section is
    // visible while the first is still in charge.
    const double fade = 1.5 * LevelInstanceManager::kFadeShare;
    const double shown = h.RunUntil([&] { return second->gameObject()->activeSelf(); });
    EXPECT_NEAR(shown, 2.0 + fade, 2 * kFrame + 1e-6);
    EXPECT_FLOAT_EQ(h.assets().section_fade->color.a, 1.f) << "shown under the full cover";
    const double taken = h.RunUntil([&] { return h.active() == second; });
    EXPECT_NEAR(taken, fade, 3 * kFrame + 1e-6);
    EXPECT_FALSE(h.assets().section_fade->gameObject()->activeSelf());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(CameraBrain::Current()->default_blend, 0.5f);
    EXPECT_EQ(h.assets().internalLevelProgressionWidget->sections_passed, 2);
    // At the hand-over the shared panel must already point at the new section's question, or the
    // next tap would be judged against the old answers.
    EXPECT_EQ(h.panel().current_choice_data.get(), second->choices_data.get());
}

// Button 1 stays enabled after the first tap, so a disabled button is not what stops the second
// one. The heart value proves which answer counted: 50 + 10 = 60 for answer 0, while answer 1
// would have taken it to 0.
TEST(LevelPlay, ASecondTapIsIgnoredEvenOnAnotherButton) {
    LevelHarness h;
    h.StartLevel();
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
    h.Tap(0);
    h.Tap(1);
    EXPECT_EQ(h.panel().selected_choice_id, 0);
    EXPECT_FALSE(h.button(0).button_enabled);
    EXPECT_TRUE(h.button(1).button_enabled);
    h.RunUntil([&] { return h.game().active_character_save_data.brain_health > 50.f; });
    EXPECT_FLOAT_EQ(h.game().active_character_save_data.heart_health, 60.f);  // answer 0, not the -60
}

TEST(LevelPlay, PremiumAnswerCommitsOnlyAfterRewardThenClose) {
    struct Case {
        const char* name;
        bool ready;
        std::vector<int> responses;
        bool commits;
    } cases[] = {
        {"reward then close", true, {1, 2}, true},
        {"closed without reward", true, {2}, false},
        {"failed to show", true, {0}, false},
        {"no video ready", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelHarness h;
        h.ads->rewarded_ready = c.ready;
        h.ads->rewarded_responses = c.responses;
        h.StartLevel();
        ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
        // The shine marks the answer that costs a video, here the third; the first is an ordinary
        // one.
        EXPECT_TRUE(h.button(2).shine->activeSelf());
        EXPECT_FALSE(h.button(0).shine->activeSelf());
        h.Tap(2);
        h.engine.RunFrames(5);
        // When no video is ready, nothing may be requested at all, and the tap has to leave the
        // panel as it was.
        EXPECT_EQ(h.ads->rewarded_played.size(), c.ready ? 1u : 0u);
        if (c.commits) {
            EXPECT_EQ(h.panel().my_animator->CurrentState(), "closing");
            h.RunUntil([&] { return h.game().active_character_save_data.brain_health > 50.f; }, 5.0);
            EXPECT_FLOAT_EQ(h.game().active_character_save_data.brain_health, 55.f);
        } else {
            EXPECT_TRUE(h.QuestionShown());
            EXPECT_TRUE(h.button(2).button_enabled);
            EXPECT_FALSE(h.panel().already_answered);
            // Three seconds is longer than the 2.3 s an accepted answer needs to reach the meters,
            // so a brain still at 50 means no impact is pending.
            h.engine.RunFor(3.0);
            EXPECT_FLOAT_EQ(h.game().active_character_save_data.brain_health, 50.f);
            // The player may answer again, and differently.
            h.Tap(0);
            EXPECT_EQ(h.panel().selected_choice_id, 0);
        }
    }
}

TEST(LevelPlay, AFatalAnswerFailsRightAfterTheImpactsAndOffersTheContinue) {
    LevelHarness h;
    h.StartLevel();
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
    h.Tap(1);  // heart -60
    EXPECT_TRUE(h.active()->main_character->my_animator->IsTriggerSet("crying"));
    GenericWindowWidget* failed = h.assets().level_failed_window.get();
    const double opened = h.RunUntil([&] { return failed->gameObject()->activeSelf(); });
    // The 2.9 s are 0.3 for the slide, 2.0 until the brain changes and 0.3 each for heart and
    // moral. The window opens as the last meter is handled.
    EXPECT_NEAR(opened, 2.9, 2 * kFrame + 1e-6) << "no 2 s wait before the failure";
    EXPECT_TRUE(h.game().DidAnyStatusReachZero());
    EXPECT_FLOAT_EQ(h.game().OLD_active_character_save_data->heart_health, 50.f);
    // A second later the continue offer opens; nothing has been saved.
    ContinueGameWidget* offer = h.assets().continue_game_widget.get();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->isActiveAndEnabled());
    const double shown = h.RunUntil([&] { return offer->isActiveAndEnabled(); }, 3.0);
    EXPECT_NEAR(shown, 1.0, 2 * kFrame + 1e-6);
    // The offer has merely been shown, so no resume point may be recorded yet.
    EXPECT_EQ(h.global().continue_from_question, -1);
    EXPECT_FALSE(std::filesystem::exists(SaveDataManager::SaveFilePath())) << "a failed level saves nothing";
}

TEST(LevelPlay, AQuestionAskedWithAMeterAtZeroFailsInstead) {
    LevelHarness h;
    h.StartLevel();
    // The meter is emptied after the level has started and without an answer, so the failure can
    // come only from the check made when the question is about to be asked.
    h.game().active_character_save_data.moral_health = 0.f;
    ASSERT_GE(h.RunUntil([&] { return h.assets().level_failed_window->gameObject()->activeSelf(); }, 2.0), 0.0);
    EXPECT_FALSE(h.QuestionShown());
}

TEST(LevelPlay, InterstitialCheckCountsTheSectionsPassed) {
    LevelHarness h;
    // Checks reporting fewer than 3 passed sections are refused, so the first two answers go
    // through without an ad. The hold keeps an ad open until ReleaseInterstitial is called.
    h.ads->allow_interstitial_from = 3;
    h.ads->hold_interstitial = true;
    h.StartLevel();
    h.Answer(0);
    h.Answer(0);
    ASSERT_EQ(h.ads->interstitial_checks.size(), 2u);
    EXPECT_EQ(h.ads->interstitial_checks[0].sections_passed, 1);
    EXPECT_EQ(h.ads->interstitial_checks[1].sections_passed, 2);
    // The check carries the level number, which is one more than the index: 8 for the level whose
    // scene is level_7.
    EXPECT_EQ(h.ads->interstitial_checks[0].level, 8);
    EXPECT_TRUE(h.ads->interstitials_played.empty());

    // The third section's end is allowed one; the transition waits for it to close.
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
    h.Tap(0);
    ASSERT_GE(h.RunUntil([&] { return !h.ads->interstitials_played.empty(); }), 0.0);
    EXPECT_EQ(h.ads->interstitials_played[0], "question_answered");
    // While the ad is held open the old section must stay active and the next one hidden, however
    // many frames go by.
    h.engine.RunFor(3.0);
    EXPECT_EQ(h.active(), h.section(2));
    EXPECT_FALSE(h.section(3)->gameObject()->activeSelf());
    h.ads->ReleaseInterstitial(0);  // failed to show: the level goes on all the same
    ASSERT_GE(h.RunUntil([&] { return h.active() == h.section(3); }, 2.0), 0.0);
}

TEST(LevelPlay, AnAnswerWithItsOwnEventsMovesOnThroughTheScriptedEntryPoints) {
    LevelHarness h;
    h.StartLevel();
    h.Answer(0);
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
    // Kept to show that the answer's own events and the regular path together leave moral where it
    // was.
    const float moral = h.game().active_character_save_data.moral_health;
    h.Tap(1);  // no mother: its events apply the impacts at 0.5 s and ask for the next section at 2 s
    // A section may use one camera for both roles, so an enabled mother camera is a failure only
    // when it differs from the default camera.
    EXPECT_FALSE(h.section(1)->mother_virtual_camera->enabled() &&
                 h.section(1)->mother_virtual_camera.get() != h.section(1)->default_virtual_camera.get());
    const double taken = h.RunUntil([&] { return h.active() == h.section(2); });
    // Counted from the tap: the event fires at 2 s, then come one fade out and one fade in.
    EXPECT_NEAR(taken, 2.0 + 2 * 1.5 * LevelInstanceManager::kFadeShare, 4 * kFrame);
    EXPECT_FLOAT_EQ(h.game().active_character_save_data.moral_health, moral);
    // The widget marked ready in that section was passed on to the global services.
    ASSERT_EQ(h.carried().size(), 1u);
    // The widget's object is moved under the global object, which outlives the level, so a later
    // reload does not take it away.
    EXPECT_EQ(h.carried()[0]->gameObject()->parent(), h.global().gameObject());
}

TEST(LevelPlay, ThreeFullMetersEndTheLevelEarlyAndSaveWithTheWidgets) {
    LevelHarness h;
    // The stored meters are filled before StartLevel because the level takes its starting values
    // from the save.
    h.save().current_character.brain_health = 100.f;
    h.save().current_character.heart_health = 100.f;
    h.save().current_character.moral_health = 100.f;
    h.StartLevel();
    h.Answer(0);
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
    h.Tap(1);  // its own events ask for the next section with every meter at 100
    LevelCompleteManager* complete = h.section(1)->my_level_complete_manager.get();
    ASSERT_GE(h.RunUntil([&] { return complete->gameObject()->activeSelf(); }, 3.0), 0.0);
    EXPECT_TRUE(complete->all_stats_100);
    EXPECT_FALSE(h.section(2)->gameObject()->activeSelf()) << "the remaining sections are skipped";
    // The stand-in screen saved the play: the meters and the fez from the level's widget.
    ASSERT_TRUE(std::filesystem::exists(SaveDataManager::SaveFilePath()));
    // A second manager reads the file back, so these checks cover what reached the disk and not
    // what the running game holds in memory.
    SaveDataManager reader;
    reader.loadGame();
    // The completion stores the record, then resets the stored meters for the next level.
    EXPECT_FLOAT_EQ(reader.save_data.current_character.moral_health, 50.f);
    EXPECT_EQ(reader.save_data.current_character.hat, PlaceableObjectID::HAT_FEZ);
    EXPECT_TRUE(
        reader.save_data.GetPlaceableSaveState(PlaceableObjectCategory::HAT, PlaceableObjectID::HAT_FEZ).purchased);
}

TEST(LevelPlay, AContinueResumesAtTheFailedQuestionsSection) {
    LevelHarness h;
    CharacterSaveData before;
    before.brain_health = 20.f;
    before.heart_health = 30.f;
    before.moral_health = 40.f;
    // The resume point is set before StartLevel, which uses it up: the record is emptied and both
    // numbers return to -1, so the following start is not taken for a continue. Question 3 belongs
    // to the section at index 2.
    h.global().continue_from_level = 7;
    h.global().continue_from_question = 3;
    h.global().continue_character_save_data = before;
    h.global().continue_start_time = 0.25f;
    // With the clock moved on, a gameplay start time of 0.25 can come only from the resume record
    // and not from the current time.
    h.engine.RunFor(1.0);  // time passes before the reload
    h.StartLevel();
    EXPECT_EQ(h.active(), h.section(2));
    EXPECT_FALSE(h.section(0)->gameObject()->activeSelf());
    EXPECT_EQ(h.section(0)->internal_level_index, 0);
    EXPECT_EQ(h.game().level_sections_count, 4);
    EXPECT_EQ(h.assets().internalLevelProgressionWidget->sections_passed, 3);
    EXPECT_FLOAT_EQ(CameraBrain::Current()->default_blend, 0.5f);
    // One tick lets the camera brain evaluate the newly enabled camera. The default blend is
    // already 0.5 s by now, so the missing blend shows that the resume cuts in spite of it.
    h.engine.Tick(1.f / 60.f);
    EXPECT_FALSE(CameraBrain::Current()->IsBlending()) << "a switch at once cuts; a blend would cross the hidden sets";
    EXPECT_EQ(CameraBrain::Current()->LiveCamera(), h.section(2)->default_virtual_camera.get());
    EXPECT_FLOAT_EQ(h.game().active_character_save_data.heart_health, 30.f);
    EXPECT_FLOAT_EQ(h.game().gameplay_start_time, 0.25f);
    EXPECT_FALSE(h.global().continue_character_save_data.has_value());
    EXPECT_EQ(h.global().continue_from_level, -1);
    EXPECT_EQ(h.global().continue_from_question, -1);
    ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
    EXPECT_EQ(h.panel().current_choice_data->question_id, 3);
    // Two answers: the two-row layout.
    EXPECT_EQ(h.button(1).gameObject()->GetComponent<RectTransform>()->anchored_position,
              h.panel().vertical_combined_positions[1]->anchored_position);
}

TEST(LevelPlay, WidgetsOfAPassedSectionSurviveAContinueAndAFreshStartDropsThem) {
    LevelHarness h;
    h.StartLevel();
    h.Answer(0);
    h.Answer(0);  // section 1 passed: its fez widget is staged globally
    ASSERT_EQ(h.carried().size(), 1u);
    // The pair of numbers marks the next start as a continue. Carried widgets must then still
    // resolve after the reload, since the passed section that staged them will not be played
    // again.
    h.global().continue_from_level = 7;
    h.global().continue_from_question = 3;
    h.StartLevel();
    ASSERT_EQ(h.carried().size(), 1u);
    EXPECT_NE(h.carried()[0].get(), nullptr);
    // The previous start used up the resume point, so this one counts as new and must drop what
    // the abandoned play had staged.
    h.StartLevel();  // a fresh start
    EXPECT_TRUE(h.carried().empty());
}

TEST(LevelPlay, HomeButtonWaitsForAnAllowedInterstitial) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "interstitial allowed" : "no interstitial");
        LevelHarness h;
        // A threshold of 0 permits an ad at once, while 1000 is never reached in this level. In
        // the permitted case the scene must stay at level_7 until the held ad is released.
        h.ads->allow_interstitial_from = allowed ? 0 : 1000;
        h.ads->hold_interstitial = true;
        h.StartLevel();
        // These coins go to the running game and not to the save, which therefore still reads 100
        // back in the room.
        h.game().IncrementCoinCount(25);
        h.assets().home_button->OnPointerClick({});
        h.engine.RunFor(2.0);
        if (allowed) {
            EXPECT_EQ(h.ads->interstitials_played.at(0), "home_button_pressed");
            EXPECT_EQ(h.engine.ActiveSceneName(), "level_7");
            h.ads->ReleaseInterstitial(1);
            h.engine.RunFor(2.0);
        }
        EXPECT_EQ(h.engine.ActiveSceneName(), "baby_room");
        EXPECT_EQ(h.save().coin_count, 100) << "coins earned in the level are dropped on the way home";
    }
}

// ---------------------------------------------------------------- the panel's own rules

TEST(QuestionPanel, LayoutFollowsTheAuthoredTextLengthAndTheAnswerCount) {
    LevelHarness h;
    h.StartLevel();
    Object* o = Object::Create("probe");
    auto* q = o->AddComponent<ChoicesData>();
    q->question_id = 1;
    ChoiceData a;
    a.choice_text = "one";
    // The text length picks the animator state, with 40 characters as the first larger one. The
    // answer count separately picks the button positions: two stacked, three in their own layout,
    // four in the normal one.
    struct Case {
        size_t length;
        int answers;
        const char* layout;
        std::vector<Ref<RectTransform>>* targets;
    } cases[] = {
        {39, 2, "normal", &h.panel().vertical_combined_positions},
        {40, 4, "larger", &h.panel().normal_positions},
        {12, 3, "normal", &h.panel().three_choices_positions},
    };
    for (const Case& c : cases) {
        q->main_topic = std::string(c.length, 'x');
        q->data.assign(c.answers, a);
        h.panel().SetUp(q);
        // The animator needs a frame to enter the state it was asked for.
        h.engine.RunFrames(1);
        EXPECT_EQ(h.panel().layout_animator->CurrentState(), c.layout) << c.length;
        for (int i = 0; i < c.answers; ++i)
            EXPECT_EQ(h.button(i).gameObject()->GetComponent<RectTransform>()->anchored_position,
                      (*c.targets)[i]->anchored_position);
        for (int i = c.answers; i < 4; ++i) EXPECT_FALSE(h.button(i).gameObject()->activeSelf());
    }
    // One answer leaves the rectangles where they were.
    const glm::vec2 was = h.button(0).gameObject()->GetComponent<RectTransform>()->anchored_position;
    q->data.assign(1, a);
    h.panel().SetUp(q);
    EXPECT_EQ(h.button(0).gameObject()->GetComponent<RectTransform>()->anchored_position, was);
}

TEST(QuestionPanel, TheLayoutCountsCharactersNotBytesOfTheAskedQuestion) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // The topics sit on both sides of the 40-character limit. Counting bytes would give the wrong
    // layout: 39 two-byte letters make 78 bytes, well past 40, yet must stay normal.
    struct Case {
        std::string topic;
        const char* layout;
    } cases[] = {
        {repeat("\u00e9", 39), "normal"},  // 78 bytes
        {repeat("\u5bb6", 39), "normal"},  // 117 bytes
        {repeat("\u00e9", 40), "larger"},
        {repeat("a", 38) + "\U0001F600", "normal"},  // 39 characters, 42 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        LevelFixture f;
        // Both the authored topic and the entry in the text table are replaced, so the question
        // shown is the tested one. This has to happen before the harness is built from the
        // fixture.
        f.level["sections"][0]["choices_data"]["main_topic"] = c.topic;
        f.texts["Q_A510_9"] = c.topic;
        LevelHarness h(f);
        h.StartLevel();
        ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
        EXPECT_EQ(h.panel().layout_animator->CurrentState(), c.layout);
    }
}

TEST(QuestionPanel, TheChildReactsToTheSignOfTheImpactSum) {
    // The first row adds up to 10 - 5 - 5 = 0 and still claps, so zero counts as a good answer;
    // the second gives 5 - 10 = -5 and cries.
    struct Case {
        float b, h, m;
        const char* trigger;
    } cases[] = {{10, -5, -5, "clapping"}, {5, -10, 0, "crying"}};
    for (const Case& c : cases) {
        LevelHarness h;
        h.StartLevel();
        ASSERT_GE(h.RunUntil([&] { return h.QuestionShown(); }), 0.0);
        // A reference into the live question: the impacts are changed after it is shown and before
        // the tap, which reads them from there.
        ChoiceData& answer = h.panel().current_choice_data->data[0];
        answer.brain_impact = c.b;
        answer.heart_impact = c.h;
        answer.moral_impact = c.m;
        h.Tap(0);
        Animator* body = h.active()->main_character->my_animator;
        EXPECT_TRUE(body->IsTriggerSet(c.trigger)) << c.b << " " << c.h << " " << c.m;
    }
}

TEST(SaveWidgets, TheLatestWidgetPerObjectNameIsKeptAndOnlySaveAsCurrentChangesTheSave) {
    LevelHarness h;
    h.StartLevel();
    // Two separate objects share one name on purpose, because staging identifies widgets by object
    // name and not by instance.
    Object* a = Object::Create("teddy");
    Object* b = Object::Create("teddy");
    Object* c = Object::Create("wall");
    auto* first = a->AddComponent<PlaceableObjectAffectSaveDataWidget>();
    auto* second = b->AddComponent<PlaceableObjectAffectSaveDataWidget>();
    auto* wall = c->AddComponent<WallPaperAffectSaveDataWidget>();
    first->action = AffectSaveDataPlaceableAction::SAVE_AS_CURRENT;
    first->placeable_definition.object_category = PlaceableObjectCategory::HAT;
    first->placeable_definition.object_id = PlaceableObjectID::HAT_COWBOI;
    second->action = AffectSaveDataPlaceableAction::MAKE_VISIBLE;
    second->placeable_definition = first->placeable_definition;
    wall->action = AffectSaveDataAction::SAVE_AS_CURRENT;
    wall->wallpaper_type = WallPaper::cats;
    first->MarkReadyToSave(true);
    wall->MarkReadyToSave(false);  // registered all the same
    // The order of these calls decides the list: the first teddy and the wall are staged, then the
    // second teddy removes the first and goes to the end, leaving wall, teddy.
    second->MarkReadyToSave(true);
    // This is a reference to the manager's own list, so the emptiness check after the transfer
    // sees the live state.
    auto& staged = h.game().TEMP_AFFECT_SAVE_DATA_WIDGETS;
    ASSERT_EQ(staged.size(), 2u);
    EXPECT_EQ(staged[0].get(), wall);
    EXPECT_EQ(staged[1].get(), second);
    // The transfer comes before the save because SaveGameProgress applies the widgets held by the
    // global services.
    h.game().TransferTempAffectWidgetsToGlobal();
    EXPECT_TRUE(staged.empty());
    h.game().SaveGameProgress();
    EXPECT_EQ(h.save().current_room.wallpaper_type, WallPaper::cats);
    EXPECT_FALSE(h.save().GetPlaceableSaveState(PlaceableObjectCategory::HAT, PlaceableObjectID::HAT_COWBOI).purchased)
        << "the earlier SAVE_AS_CURRENT widget of the same name was replaced by a MAKE_VISIBLE one";
    // Destruction takes effect by the end of a frame. The carried list still has its entry
    // afterwards, but the reference in it no longer resolves.
    h.engine.RunFrames(1);
    EXPECT_EQ(h.carried()[0].get(), nullptr) << "applied widgets are destroyed";
}

}  // namespace
}  // namespace sprout
