// A whole life played through the headless driver as a careful player: from the boot through
// every question of every age, each birthday, rating prompt and gift, the room between the
// levels, to the eighteenth birthday. On the way the player fails one level on purpose and takes
// the continue offer, looks into both shops and the options. On every screen along the way the
// layout check must find nothing (the child in view beside every question, nothing overlapping,
// every text fitting, padded and at one size with its group, no word alone on a last line).
// One run per language and text size (each its own test, so they run side by side), and one
// that plays the first years with every text 30% longer, as a longer language would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>

#include "GameDriverHarness.h"
#include "foundation/Accessibility.h"
#include "level/AssetsManager.h"
#include "level/ChoicesData.h"
#include "level/ChoicesWidget.h"
#include "level/LevelAccess.h"
#include "platform/services/LocalizationTable.h"
#include "platform/ui/Label.h"
#include "presentation/global/GlobalSystemsManager.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

class WholeLifeLayout : public GameDriverHarness {
  protected:
    WholeLifeLayout() : GameDriverHarness("sprout_life_layout_") {}

    // The interactable element whose path ends with `suffix`, if it is on screen.
    static std::optional<std::string> Ready(const Json& ui, const std::string& suffix) {
        for (const Json& e : ui["ui"])
            if (e.value("path", "").ends_with(suffix) && e.value("interactable", false)) return e.value("path", "");
        return std::nullopt;
    }
    // The careful answer: the best total of the answers that need no video (the worst when
    // `worst`).
    static int BestAnswer(bool worst = false) {
        AssetsManager* assets = LevelAccess::Assets();
        ChoicesWidget* panel = assets ? assets->choices_widget.get() : nullptr;
        ChoicesData* q = panel ? panel->current_choice_data.get() : nullptr;
        if (!q) return 0;
        int best = 0;
        float best_sum = -1e9f;
        for (size_t i = 0; i < q->data.size(); ++i)
            if (q->data[i].choice_type == ChoiceDataType::normal &&
                (worst ? -q->data[i].ImpactSum() : q->data[i].ImpactSum()) > best_sum) {
                best_sum = worst ? -q->data[i].ImpactSum() : q->data[i].ImpactSum();
                best = static_cast<int>(i);
            }
        return best;
    }

    struct Walk {
        int birthdays = 0;
        bool failed = false;  // a level failed and was continued
        bool options_seen = false;
        std::set<std::string> levels;
        std::map<std::string, std::string> problems;  // one line per distinct problem, and where it was seen
        std::set<std::string> tappable;               // every path a tap reached on the way, numbers as {N}
    };
    // The elements of `ui` a player's tap would reach now (shown, interactable, not covered).
    static void Collect(const Json& ui, Walk& walk) {
        static const std::regex digits("[0-9]+");
        for (const Json& e : ui["ui"])
            if (e.value("interactable", false) && !e.contains("covered_by"))
                walk.tappable.insert(std::regex_replace(e.value("path", ""), digits, "{N}"));
    }
    // Plays as a careful player until `years` birthdays have passed, checking every screen.
    // With `fail_in`, the player answers carelessly in that level until it fails, then continues
    // for a video.
    Walk Play(int years, const std::string& fail_in = "") {
        Walk walk;
        std::string last_question;
        int shops_seen = 0;
        for (int step = 0; step < 60000 && walk.birthdays < years; ++step) {
            const std::string scene = Run("scene")["active"].get<std::string>();
            const Json ui = Run("ui");
            const Json check = Run("layout_check");
            EXPECT_TRUE(check["ok"].get<bool>()) << check.dump();
            Collect(ui, walk);
            std::string question;
            for (const Json& e : ui["ui"])
                if (e.value("path", "").ends_with("QuestionPanel/Panel/QuestionText")) question = e.value("text", "");
            for (const Json& p : check["problems"]) {
                const std::string key = p["kind"].get<std::string>() + " " + p["path"].get<std::string>() + " / " +
                                        p["other"].get<std::string>();
                walk.problems.emplace(key, scene + " \"" + question + "\": " + p["detail"].get<std::string>());
            }
            if (scene.starts_with("level_")) walk.levels.insert(scene);
            if (auto video = Ready(ui, "ContinueOffer/Window/Panel/VideoButton")) {
                if (walk.failed || scene != fail_in) {
                    ADD_FAILURE() << "a careful player failed at \"" << question << "\" in " << scene;
                    break;
                }
                walk.failed = true;
                Run("ad_next grant");
                Run("tap " + *video);
                Run("step 0.5");
                last_question.clear();  // the failed question is asked again
                continue;
            }

            if (auto a = Ready(ui, "Answers/Answer0"); a && !question.empty() && question != last_question) {
                last_question = question;
                const bool careless = scene == fail_in && !walk.failed;
                const std::string path = a->substr(0, a->size() - 1) + std::to_string(BestAnswer(careless));
                if (!Run("tap " + path)["ok"].get<bool>()) last_question.clear();
                continue;
            }
            // Each visit home, look into both shops (a tab of the room shop too) before playing on.
            if (scene == "baby_room" && Ready(ui, "HomeScreen/PlayButton") && shops_seen < walk.birthdays) {
                ++shops_seen;
                VisitShops(walk);
                if (!walk.options_seen) VisitOptions(walk);
                continue;
            }
            bool tapped = false;
            for (const char* suffix :
                 {"AdOverlay/Screen/CloseButton", "LevelComplete/Panel/NextButton", "RateUs/Window/Panel/NoButton",
                  "Multiple/Choice1Button", "Single/NoThanksButton", "HomeScreen/PlayButton"}) {
                // A tap can be refused while a curtain or a window is still moving in; try again later.
                if (auto p = Ready(ui, suffix); p && Run("tap " + *p)["ok"].get<bool>()) {
                    if (std::string(suffix).ends_with("NextButton")) ++walk.birthdays;
                    tapped = true;
                    break;
                }
            }
            // After a tap the player waits a moment for the screen to answer.
            Run(tapped ? "step 1" : "step 0.25");
        }
        if (walk.birthdays < years) {
            std::string shown;
            const Json ui = Run("ui");
            for (const Json& e : ui["ui"])
                if (e.contains("interactable") || e.contains("text")) shown += "\n  " + e.dump();
            ADD_FAILURE() << "stuck in " << Run("scene").dump() << " with" << shown;
        }
        return walk;
    }
    void Note(Walk& walk, const std::string& where) {
        Collect(Run("ui"), walk);
        const Json check = Run("layout_check");
        for (const Json& p : check["problems"])
            walk.problems.emplace(p["kind"].get<std::string>() + " " + p["path"].get<std::string>() + " / " +
                                      p["other"].get<std::string>(),
                                  where + ": " + p["detail"].get<std::string>());
    }
    // The clothes shop, the room shop and one of its tabs, each checked, then back to the room.
    void VisitShops(Walk& walk) {
        const std::string home = "baby_room:HomeCanvas/";
        Run("tap " + home + "HomeScreen/EditClothesButton");
        Run("step 1.5");
        Note(walk, "clothes shop");
        Run("tap " + home + "ClothesShop/Window/Panel/CloseButton");
        Run("step 1.5");
        Run("tap " + home + "HomeScreen/EditRoomButton");
        Run("step 1.5");
        Note(walk, "room shop");
        Run("tap " + home + "RoomShop/Window/Panel/Tabs/Tab_4");
        Run("step 1.5");
        Note(walk, "room shop, fifth tab");
        Run("tap " + home + "RoomShop/Window/Panel/CloseButton");
        Run("step 1.5");
    }
    // The options window from the home screen, checked, then closed.
    void VisitOptions(Walk& walk) {
        auto options = Ready(Run("ui"), "HomeScreen/TopBar/OptionsButton");
        if (!options || !Run("tap " + *options)["ok"].get<bool>()) return;
        Run("step 1.5");
        auto close = Ready(Run("ui"), "OptionsMenu/Panel/CloseButton");
        if (!close) return;
        walk.options_seen = true;
        Note(walk, "options");
        Run("tap " + *close);
        Run("step 1.5");
    }
    static void Report(const Walk& walk) {
        for (const auto& [what, where] : walk.problems) ADD_FAILURE() << what << "\n    " << where;
    }
};

// The shipped content with every English text 30% longer (words added at the end), in a
// content folder of links beside the real one.
class LongerTexts : public WholeLifeLayout {
  protected:
    static constexpr double kLonger = 0.3;

    void SetUp() override {
        const fs::path real = Paths::ContentDir();
        content_ = fs::path(::testing::TempDir()) / ("sprout_longer_texts_" + std::to_string(::getpid()));
        fs::remove_all(content_);
        fs::create_directories(content_ / "localization");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "localization")
                fs::create_directory_symlink(entry.path(), content_ / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "localization")) {
            std::ifstream in(entry.path());
            Json table = Json::parse(in);
            for (auto& [key, value] : table.items())
                if (value.is_string()) value = Longer(value.get<std::string>());
            std::ofstream(content_ / "localization" / entry.path().filename()) << table.dump(1);
        }
        Paths::SetContentDir(content_.string());
        LocalizationTable::Clear();
        WholeLifeLayout::SetUp();
    }
    void TearDown() override {
        WholeLifeLayout::TearDown();
        Paths::SetContentDir("");
        LocalizationTable::Clear();
        LevelScene::UseContent(nullptr);  // the next test reads the real content again
        fs::remove_all(content_);
    }
    static std::string Longer(const std::string& text) {
        static const std::string words = " and a little more text besides all of this";
        const size_t extra = static_cast<size_t>(static_cast<double>(text.size()) * kLonger + 0.999);
        std::string out = text;
        for (size_t i = 0; out.size() < text.size() + extra; i = (i + 1) % words.size()) out += words[i];
        return out;
    }
    fs::path content_;
};

TEST_F(LongerTexts, TheFirstYearsStillLayOutWithTextsThirtyPercentLonger) {
    ASSERT_NE(GlobalSystemsManager::Translate("level_complete_title", "Happy birthday!"), "Happy birthday!")
        << "the longer table is not in use";
    const Walk walk = Play(3);
    EXPECT_EQ(walk.birthdays, 3);
    Report(walk);
}

// A whole life in each shipped language at each of the player's text sizes.
class LifeInLanguage : public WholeLifeLayout, public ::testing::WithParamInterface<std::tuple<const char*, int>> {
  protected:
    void SetUp() override {
        LocalizationTable::SetLanguage(std::get<0>(GetParam()));
        LocalizationTable::Clear();
        WholeLifeLayout::SetUp();
    }
    // As the options menu stores it, so the boot reads it back.
    void BeforeBoot() override { Accessibility::SetTextSizePercent(std::get<1>(GetParam())); }
    void TearDown() override {
        WholeLifeLayout::TearDown();
        Label::SetTextScale(1.f);
        LocalizationTable::SetLanguage({});
        LocalizationTable::Clear();
    }
};

TEST_P(LifeInLanguage, EveryScreenFromBirthToEighteenLaysOutWithoutAProblem) {
    const auto [language, percent] = GetParam();
    if (std::string(language) != "en") {
        ASSERT_NE(GlobalSystemsManager::Translate("level_complete_title", "Happy birthday!"), "Happy birthday!");
    }
    const Walk walk = Play(19, "level_2");
    EXPECT_FLOAT_EQ(Label::TextScale(), static_cast<float>(percent) / 100.f);
    EXPECT_EQ(walk.birthdays, 19) << "the whole life was not played through";
    EXPECT_EQ(walk.levels.size(), 19u);
    EXPECT_TRUE(walk.failed) << "the level meant to fail did not";
    EXPECT_TRUE(walk.options_seen);
    Report(walk);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, LifeInLanguage,
                         ::testing::Combine(::testing::Values("en", "es", "de"), ::testing::Values(100, 125, 150)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace sprout

namespace sprout {
namespace {

// The paths of the table under `heading` in docs/headless-driver.md (its first cells).
std::set<std::string> DocumentedPaths(const std::string& heading) {
    std::ifstream in(std::string(SPROUT_SOURCE_DIR) + "/docs/headless-driver.md");
    std::set<std::string> paths;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.starts_with("#")) inside = line == heading;
        if (!inside || !line.starts_with("| `")) continue;
        paths.insert(line.substr(3, line.find('`', 3) - 3));
    }
    return paths;
}

// Every path a player's tap reaches in a whole life (each birthday and its windows, a failure
// and its continue offer, both shops, the options) is in the driver's document, and the
// document's list of them is no longer than what a life reaches.
TEST_F(WholeLifeLayout, EveryPathATapReachesInAWholeLifeIsInTheDriverDocument) {
    const Walk walk = Play(19, "level_2");
    ASSERT_EQ(walk.birthdays, 19);
    const std::set<std::string> documented = DocumentedPaths("### Reached in a whole life");
    const std::set<std::string> elsewhere = DocumentedPaths("### Reached elsewhere");
    EXPECT_FALSE(documented.empty()) << "no list of paths in docs/headless-driver.md";
    for (const std::string& path : walk.tappable)
        EXPECT_TRUE(documented.count(path)) << "a tap reaches " << path << ", which docs/headless-driver.md omits";
    for (const std::string& path : documented)
        EXPECT_TRUE(walk.tappable.count(path)) << path << " is listed as reached in a life, but the life never did";
    for (const std::string& path : elsewhere) EXPECT_FALSE(documented.count(path)) << path << " is listed twice";
}

}  // namespace
}  // namespace sprout
