// The authored first level played through the headless driver, as a player would: boot, then
// tap each answer by its object path once it is up.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameDriverHarness.h"
#include "foundation/catalogue/PlaceablesDataSet.h"

namespace sprout {
namespace {

class FirstLevelByDriver : public GameDriverHarness {
  protected:
    FirstLevelByDriver() : GameDriverHarness("sprout_e2e_") {}

    // The visible text of the question, and whether answer 0 can be tapped.
    std::pair<std::string, bool> Panel() {
        Json ui = Run("ui");
        std::string question;
        bool ready = false;
        for (const Json& e : ui["ui"]) {
            const std::string path = e.value("path", "");
            if (path.ends_with("QuestionPanel/Panel/QuestionText")) question = e.value("text", "");
            if (path == std::string(kAnswers) + "0") ready = e.value("interactable", false);
        }
        return {question, ready};
    }

    // Waits for a new question, taps answer `index` and returns the question's text.
    std::string AnswerNext(int index) {
        for (int i = 0; i < 200; ++i) {
            auto [question, ready] = Panel();
            if (ready && !question.empty() && question != last_question_) {
                Json tap = Run("tap " + std::string(kAnswers) + std::to_string(index));
                EXPECT_TRUE(tap["ok"].get<bool>()) << tap.dump();
                last_question_ = question;
                return question;
            }
            Run("step 0.25");
        }
        ADD_FAILURE() << "no new question came up after \"" << last_question_ << "\"";
        return {};
    }

    void BootIntoTheFirstLevel() {
        for (int i = 0; i < 120 && Run("scene")["active"] != "level_0"; ++i) Run("step 0.25");
        ASSERT_EQ(Run("scene")["active"], "level_0");
    }
};

TEST_F(FirstLevelByDriver, AGoodParentCompletesTheLevelAndItsGiftIsSaved) {
    BootIntoTheFirstLevel();
    // The first answer of the fifth question runs its own events: grandma's teddy and 10 coins.
    for (int answer : {1, 2, 0, 3, 0, 0}) ASSERT_FALSE(AnswerNext(answer).empty());
    Json file;
    for (int i = 0; i < 80; ++i) {
        file = Run("save_file");
        if (file["ok"].get<bool>()) break;
        Run("step 0.25");
    }
    ASSERT_TRUE(file["ok"].get<bool>()) << "the completed level was not saved";
    const Json& record = file["record"];
    // 100 to start, 10 earned in the level, and the birthday reward of at least 50.
    EXPECT_GE(record["coin_count"].get<int>(), 160);
    EXPECT_EQ(record["current_level_index"], 1);
    bool teddy = false;
    for (const Json& list : record["placeables_save_data"])
        if (list.contains("active_item") && list["active_item"].is_object() &&
            list["active_item"]["id"] == static_cast<int>(PlaceableObjectID::BIG_BEAR_BROWN))
            teddy = list["active_item"]["purchased"].get<bool>();
    EXPECT_TRUE(teddy) << record["placeables_save_data"].dump();
}

TEST_F(FirstLevelByDriver, ACarelessParentFailsTheLevel) {
    BootIntoTheFirstLevel();
    for (int answer : {2, 0, 2, 0}) ASSERT_FALSE(AnswerNext(answer).empty());
    bool failed_window = false;
    for (int i = 0; i < 40 && !failed_window; ++i) {
        Run("step 0.25");
        const Json ui = Run("ui");
        for (const Json& e : ui["ui"])
            if (e.value("path", "") == "level_0:Canvas/LevelFailedWindow") failed_window = true;
    }
    EXPECT_TRUE(failed_window) << "the level-failed window did not open";
    Run("step 5");
    EXPECT_FALSE(Run("save_file")["ok"].get<bool>()) << "a failed level must not be saved";
}

}  // namespace
}  // namespace sprout
