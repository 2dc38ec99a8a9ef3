// The localisation table as translators and players meet it: every shipped language complete,
// the text check's report, and a game started in another language shows no English.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "GameDriverHarness.h"
#include "app/TextCheck.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

const std::string kSourceTree = std::string(SPROUT_SOURCE_DIR) + "/src";

TEST(TextCheck, EveryShippedLanguageIsComplete) {
    Paths::SetContentDir({});
    const TextReport report = CheckTexts(KeysAskedByCode(kSourceTree));
    EXPECT_TRUE(report.complete()) << FormatTextReport(report);
    std::set<std::string> languages;
    for (const auto& l : report.languages) languages.insert(l.language);
    for (const char* lang : {"en", "es", "de"}) EXPECT_TRUE(languages.count(lang)) << lang << " is not shipped";
    // The code's own keys are found, wrappers and all.
    for (const char* key : {"level_failed_title", "gift_title", "ok"}) EXPECT_TRUE(report.asked.count(key)) << key;
}

// A copy of the real content whose localisation folder a test may change.
class TextCheckOnACopy : public ::testing::Test {
  protected:
    fs::path dir = fs::path(::testing::TempDir()) / ("sprout_texts_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::copy(Paths::ContentDir().empty() ? std::string(SPROUT_SOURCE_DIR) + "/content" : Paths::ContentDir(), dir,
                 fs::copy_options::recursive);
        Paths::SetContentDir(dir.string());
    }
    void TearDown() override {
        Paths::SetContentDir({});
        LocalizationTable::Clear();
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / "localization" / name) << text; }
};

TEST_F(TextCheckOnACopy, ReportsMissingAndUnusedKeysPerLanguage) {
    // A new language that has translated a single text, and English with a text nobody asks for.
    Write("fr.json", R"({"ok": "D'accord"})");
    Write("en.extra.json", R"({"never_asked": "Nobody reads me"})");
    const TextReport report = CheckTexts(KeysAskedByCode(kSourceTree));
    EXPECT_FALSE(report.complete());
    const LanguageReport* fr = nullptr;
    const LanguageReport* en = nullptr;
    for (const auto& l : report.languages) {
        if (l.language == "fr") fr = &l;
        if (l.language == "en") en = &l;
    }
    ASSERT_TRUE(fr && en);
    EXPECT_EQ(fr->keys, 1u);
    const auto has = [](const std::vector<std::string>& v, const std::string& k) {
        return std::find(v.begin(), v.end(), k) != v.end();
    };
    EXPECT_TRUE(has(fr->missing, "Q_A04_1")) << "a level's question";
    EXPECT_TRUE(has(fr->missing, "item_BED_CRIB")) << "a catalogue item";
    EXPECT_TRUE(has(fr->missing, "level_failed_title")) << "a key of the code";
    EXPECT_TRUE(has(fr->missing, "never_asked")) << "every English text wants a translation";
    EXPECT_FALSE(has(fr->missing, "ok"));
    EXPECT_TRUE(en->missing.empty()) << FormatTextReport(report);
    EXPECT_TRUE(has(en->unused, "never_asked"));
    EXPECT_NE(FormatTextReport(report).find("fr: 1 texts"), std::string::npos) << FormatTextReport(report);

    // The chosen language falls back to English key by key.
    ASSERT_TRUE(LocalizationTable::Load("fr"));
    EXPECT_EQ(LocalizationTable::Get("ok"), "D'accord");
    EXPECT_EQ(LocalizationTable::Get("never_asked"), "Nobody reads me");
}

// The game booted in `lang` and played from the boot through the first level to wherever tapping
// the top answer leads; no screen on the way may show a text that is English where the language
// has its own.
class PlayedInLanguage : public GameDriverHarness, public ::testing::WithParamInterface<const char*> {
  protected:
    PlayedInLanguage() : GameDriverHarness("sprout_lang_") {}
    void SetUp() override {
        LocalizationTable::SetLanguage(GetParam());
        LocalizationTable::Clear();
        GameDriverHarness::SetUp();
    }
    void TearDown() override {
        GameDriverHarness::TearDown();
        LocalizationTable::SetLanguage({});
        LocalizationTable::Clear();
    }
};

TEST_P(PlayedInLanguage, NoEnglishTextOnAnyScreen) {
    const auto english = LocalizationTable::ReadLanguage("en");
    const auto own = LocalizationTable::ReadLanguage(GetParam());
    ASSERT_TRUE(english && own);
    // English texts the language says differently or not at all (a text both share, such as the
    // game's name, is not English on screen).
    std::set<std::string> own_texts, untranslated;
    for (const auto& [key, text] : *own) own_texts.insert(text);
    for (const auto& [key, text] : *english)
        if (text.size() > 3 && !own_texts.count(text)) untranslated.insert(text);

    std::set<std::string> scenes, first_question;
    int checked = 0;
    std::string last_question;
    for (int i = 0; i < 1200; ++i) {
        const Json ui = Run("ui");
        const std::string scene = Run("scene")["active"];
        scenes.insert(scene);
        bool ready = false;
        std::string question;
        for (const Json& e : ui["ui"]) {
            const std::string text = e.value("text", "");
            if (!text.empty()) {
                ++checked;
                EXPECT_FALSE(untranslated.count(text))
                    << "English on " << scene << ": " << e.value("path", "") << " \"" << text << "\"";
            }
            const std::string path = e.value("path", "");
            if (path.ends_with("QuestionPanel/Panel/QuestionText")) question = text;
            if (path == std::string(kAnswers) + "0") ready = e.value("interactable", false);
        }
        if (HasFailure()) return;
        if (scene == "baby_room") break;
        if (ready && !question.empty() && question != last_question) {
            if (last_question.empty()) first_question.insert(question);
            Run("tap " + std::string(kAnswers) + "0");
            last_question = question;
        }
        Run("step 0.25");
    }
    EXPECT_TRUE(scenes.count("level_0"));
    ASSERT_EQ(first_question.size(), 1u);
    EXPECT_EQ(*first_question.begin(), own->at("Q_A04_1"));
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayedInLanguage, ::testing::Values("es", "de"));

}  // namespace
}  // namespace sprout
