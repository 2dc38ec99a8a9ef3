#pragma once
// A player at the headless driver: waits with wait_until (never polls `ui`), taps by path, and
// picks answers the way a careful parent would. Shared by the scenario tests of whole plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include "GameDriverHarness.h"
#include "app/GameRegistry.h"
#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"

namespace sprout {

class DriverPlay : public GameDriverHarness {
  protected:
    explicit DriverPlay(std::string prefix) : GameDriverHarness(std::move(prefix)) {}

    static std::string Level(int age) { return "level_" + std::to_string(age); }
    static std::string Answer(int age, int i) {
        return Level(age) + ":Canvas/QuestionPanel/Panel/Answers/Answer" + std::to_string(i);
    }
    static std::string Next(int age) { return Level(age) + ":Canvas/LevelComplete/Panel/NextButton"; }
    static constexpr const char* kPlay = "baby_room:HomeCanvas/HomeScreen/PlayButton";
    static constexpr const char* kContinueWindow = ":Canvas/ContinueOffer/Window/Panel/";

    // True when `condition` came to hold within `seconds` of game time.
    bool Wait(const std::string& condition, double seconds = 30) {
        return Run("wait_until " + condition + " " + std::to_string(seconds))["ok"].get<bool>();
    }
    // Waits until the element can be tapped, then taps it; false (with the reason) otherwise.
    ::testing::AssertionResult TapWhenReady(const std::string& path, double seconds = 30) {
        Json wait = Run("wait_until tappable " + path + " " + std::to_string(seconds));
        if (!wait["ok"].get<bool>()) return ::testing::AssertionFailure() << wait.dump();
        Json tap = Run("tap " + path);
        if (!tap["ok"].get<bool>()) return ::testing::AssertionFailure() << tap.dump();
        return ::testing::AssertionSuccess();
    }
    SaveData& Save() { return SaveDataManager::saveDataManager->save_data; }

    // Starts the run from `record` (before the first frame), as `--save` does.
    void StartFrom(const SaveData& record) {
        const std::string path = data_dir_ + "/start.json";
        std::ofstream(path) << record.ToJsonText();
        std::string error;
        ASSERT_TRUE(UseStartingSave(path, &error)) << error;
    }
    static SaveData Record(int age, int coins) {
        SaveData r;
        r.current_level_index = age;
        r.coin_count = coins;
        r.privacy_policy_accepted = true;
        return r;
    }
    // A new run of the game on the same data directory, as after closing the app.
    void Restart() {
        driver_.reset();
        events_.reset();
        engine_.Clear();
        events_ = std::make_unique<EventSystem>(engine_);
        driver_ = std::make_unique<HeadlessDriver>(engine_);
        RegisterGame(engine_, driver_.get());
        engine_.LoadScene(kFirstScene);
    }

    // The answer a careful parent gives: no video, and the one that keeps the lowest meter
    // highest (then the most in total). A careless parent gives the one that leaves it lowest.
    static int CarefulAnswer() { return PickAnswer(true); }
    static int CarelessAnswer() { return PickAnswer(false); }
    static int PickAnswer(bool careful) {
        AssetsManager* assets = LevelAccess::Assets();
        ChoicesData* q = assets && assets->choices_widget ? assets->choices_widget->current_choice_data.get() : nullptr;
        GameManager* game = assets ? assets->game_manager.get() : nullptr;
        if (!q || !game) return 0;
        const CharacterSaveData& c = game->active_character_save_data;
        const float sign = careful ? 1.f : -1.f;
        int best = 0;
        float best_low = -std::numeric_limits<float>::infinity(), best_sum = best_low;
        for (size_t i = 0; i < q->data.size(); ++i) {
            const ChoiceData& a = q->data[i];
            if (a.choice_type == ChoiceDataType::rewarded_video) continue;
            const float low = sign * std::min({c.brain_health + a.brain_impact, c.heart_health + a.heart_impact,
                                               c.moral_health + a.moral_impact});
            const float sum = sign * a.ImpactSum();
            if (low > best_low || (low == best_low && sum > best_sum)) {
                best = static_cast<int>(i);
                best_low = low;
                best_sum = sum;
            }
        }
        return best;
    }

    // Answers carelessly until a meter is empty and the continue offer is up.
    void FailTheLevel(int age) {
        const std::string offer = Level(age) + kContinueWindow + "VideoButton";
        while (Wait("tappable " + Answer(age, 0), 20)) {
            ASSERT_TRUE(TapWhenReady(Answer(age, CarelessAnswer())));
            if (Wait("tappable " + offer, 8)) return;
        }
        FAIL() << "no continue offer after the careless answers of age " << age;
    }

    // Plays the level on screen to its birthday window: every question answered carefully.
    void AnswerEveryQuestion(int age) {
        // A question is up when its first answer can be tapped; after the last one it never is.
        while (Wait("tappable " + Answer(age, 0), 20)) ASSERT_TRUE(TapWhenReady(Answer(age, CarefulAnswer())));
        ASSERT_TRUE(Wait("tappable " + Next(age), 10)) << "no birthday after the last question of age " << age;
    }

    static constexpr const char* kAlbumClose = "album:Canvas/CloseButton";

    // From the birthday window of `age` to where the game leads: the rating prompt after the
    // first level, the gift choice, and the room with its menu up (or, after age 18, the life's
    // album and from its close button level_0).
    void LeaveTheBirthday(int age) {
        ASSERT_TRUE(TapWhenReady(Next(age)));
        if (age == 0) {
            ASSERT_TRUE(TapWhenReady(Level(0) + ":RateUsCanvas/RateUs/Window/Panel/NoButton"));
        }
        if (age == 18) {
            ASSERT_TRUE(Wait("scene album")) << Scene();
            ASSERT_TRUE(TapWhenReady(kAlbumClose));
            ASSERT_TRUE(Wait("scene level_0")) << Scene();
            return;
        }
        ASSERT_TRUE(Wait("scene GiftSelection") || Wait("scene baby_room", 0)) << Scene();
        while (Scene() == "GiftSelection") {
            // A pair offers the free gift; a lone special gift may be declined.
            if (!TapWhenReady("GiftSelection:Canvas/Multiple/Choice1Button", 5)) {
                ASSERT_TRUE(TapWhenReady("GiftSelection:Canvas/Single/NoThanksButton", 1));
            }
            Wait("scene baby_room", 5);
        }
        ASSERT_TRUE(Wait("tappable " + std::string(kPlay), 60)) << "the home menu never came up";
    }

    // One whole level from its first question to the room (or to level_0 after age 18).
    void PlayLevel(int age) {
        ASSERT_TRUE(Wait("scene " + Level(age))) << Scene();
        ASSERT_NO_FATAL_FAILURE(AnswerEveryQuestion(age));
        ASSERT_NO_FATAL_FAILURE(LeaveTheBirthday(age));
    }
};

}  // namespace sprout
