// A whole life played through the headless driver as a careful player: from the boot through
// every question of every age, each birthday, rating prompt and gift, the room between the
// levels, to the eighteenth birthday. On every screen along the way the layout check must find
// nothing (the child in view beside every question, nothing overlapping, every text fitting).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "GameDriverHarness.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "presentation/global/AssetsManager.h"

namespace sprout {
namespace {

class WholeLifeLayout : public GameDriverHarness {
  protected:
    WholeLifeLayout() : GameDriverHarness("sprout_life_layout_") {}

    // The interactable element whose path ends with `suffix`, if it is on screen.
    static std::optional<std::string> Ready(const Json& ui, const std::string& suffix) {
        for (const Json& e : ui["ui"])
            if (e.value("path", "").ends_with(suffix) && e.value("interactable", false)) return e.value("path", "");
        return std::nullopt;
    }
    // The careful answer: the best total of the answers that need no video.
    static int BestAnswer() {
        AssetsManager* assets = AssetsManager::MyAssets.get();
        ChoicesWidget* panel = assets ? assets->choices_widget.get() : nullptr;
        ChoicesData* q = panel ? panel->current_choice_data.get() : nullptr;
        if (!q) return 0;
        int best = 0;
        float best_sum = -1e9f;
        for (size_t i = 0; i < q->data.size(); ++i)
            if (q->data[i].choice_type == ChoiceDataType::normal && q->data[i].ImpactSum() > best_sum) {
                best_sum = q->data[i].ImpactSum();
                best = static_cast<int>(i);
            }
        return best;
    }
};

TEST_F(WholeLifeLayout, EveryScreenFromBirthToEighteenLaysOutWithoutAProblem) {
    std::map<std::string, std::string> problems;  // one line per distinct problem, with where it was seen
    int birthdays = 0;
    std::string last_question;
    std::set<std::string> levels;
    for (int step = 0; step < 60000 && birthdays < 19; ++step) {
        const std::string scene = Run("scene")["active"].get<std::string>();
        const Json ui = Run("ui");
        const Json check = Run("layout_check");
        ASSERT_TRUE(check["ok"].get<bool>()) << check.dump();
        std::string question;
        for (const Json& e : ui["ui"])
            if (e.value("path", "").ends_with("QuestionPanel/Panel/QuestionText")) question = e.value("text", "");
        for (const Json& p : check["problems"]) {
            const std::string key = p["kind"].get<std::string>() + " " + p["path"].get<std::string>() + " / " +
                                    p["other"].get<std::string>();
            problems.emplace(key, scene + " \"" + question + "\": " + p["detail"].get<std::string>());
        }

        if (auto a = Ready(ui, "Answers/Answer0"); a && !question.empty() && question != last_question) {
            last_question = question;
            const std::string path = a->substr(0, a->size() - 1) + std::to_string(BestAnswer());
            if (!Run("tap " + path)["ok"].get<bool>()) last_question.clear();
            continue;
        }
        bool tapped = false;
        for (const char* suffix :
             {"AdOverlay/Screen/CloseButton", "LevelComplete/Panel/NextButton", "RateUs/Window/Panel/NoButton",
              "Multiple/Choice1Button", "Single/NoThanksButton", "HomeScreen/PlayButton"}) {
            // A tap can be refused while a curtain or a window is still moving in; try again later.
            if (auto p = Ready(ui, suffix); p && Run("tap " + *p)["ok"].get<bool>()) {
                if (std::string(suffix).ends_with("NextButton")) ++birthdays;
                tapped = true;
                break;
            }
        }
        if (scene.starts_with("level_")) levels.insert(scene);
        ASSERT_FALSE(Ready(ui, "ContinueOffer/Window/Panel/NoThanksButton"))
            << "a careful player failed at \"" << question << "\" in " << scene;
        // After a tap the player waits a moment for the screen to answer.
        Run(tapped ? "step 1" : "step 0.25");
    }
    if (birthdays < 19) {
        std::string shown;
        const Json ui = Run("ui");
        for (const Json& e : ui["ui"])
            if (e.contains("interactable") || e.contains("text")) shown += "\n  " + e.dump();
        ADD_FAILURE() << "stuck in " << Run("scene").dump() << " with" << shown;
    }
    EXPECT_EQ(birthdays, 19) << "the whole life was not played through";
    EXPECT_EQ(levels.size(), 19u);
    for (const auto& [what, where] : problems) ADD_FAILURE() << what << "\n    " << where;
}

}  // namespace
}  // namespace sprout
