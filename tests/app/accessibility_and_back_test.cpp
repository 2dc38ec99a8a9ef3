// The accessibility settings and the back key, reached the way a player reaches them: through
// the headless driver, from the first level to the home screen's options and back again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameDriverHarness.h"
#include "foundation/Accessibility.h"
#include "platform/engine/CameraBrain.h"
#include "platform/engine/Scene.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/TextLayout.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace sprout {
namespace {

constexpr const char* kOptions = "baby_room:HomeCanvas/OptionsMenu";
constexpr const char* kBrainValue = "level_0:Canvas/StatusBars/brain_bar/track/value";

class AccessibilityByDriver : public GameDriverHarness {
  protected:
    AccessibilityByDriver() : GameDriverHarness("sprout_a11y_") {}
    // The base class takes the game down first. These three values are static and outlive the
    // fixture, so they return to their defaults here; otherwise a later test in the same process
    // could begin with 150% text or still cameras.
    void TearDown() override {
        GameDriverHarness::TearDown();
        Label::SetTextScale(1.f);
        CameraBrain::allow_noise = true;
        InputField::blink_caret = true;
    }

    // The entry of `path` in the visible UI, or an empty object.
    Json Find(const std::string& path) {
        Json ui = Run("ui");
        for (const Json& e : ui["ui"])
            if (e.value("path", "") == path) return e;
        return Json::object();
    }
    bool Shown(const std::string& path) { return !Find(path).empty(); }
    void StepUntil(const std::function<bool()>& done, int tries = 120) {
        for (int i = 0; i < tries && !done(); ++i) Run("step 0.25");
    }
    void BootTo(const std::string& scene) {
        StepUntil([&] { return Run("scene")["active"] == scene; });
        ASSERT_EQ(Run("scene")["active"], scene) << Run("log").dump().substr(0, 3000);
    }
    // A new run of the game on the same data directory, as after closing the app.
    void Restart() {
        driver_.reset();
        events_.reset();
        engine_.Clear();
        PreferenceStore::Reload();
        Label::SetTextScale(1.f);
        CameraBrain::allow_noise = true;
        events_ = std::make_unique<EventSystem>(engine_);
        driver_ = std::make_unique<HeadlessDriver>(engine_);
        RegisterGame(engine_, driver_.get());
        engine_.LoadScene(kFirstScene);
    }
    bool Tap(const std::string& path) {
        Json r = Run("tap " + path);
        EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
        return r["ok"].get<bool>();
    }
    bool Toggled(const std::string& path) { return Find(path).value("is_on", false); }
    // The smallest size an answer of the open card is drawn at: each shown answer's label
    // fitted to its box in canvas units, as the renderer and the layout check fit it.
    float SmallestAnswer() {
        float least = 0.f;
        for (auto* scene : engine_.Scenes())
            for (Object* root : scene->Roots())
                for (Label* label : root->GetComponentsInChildren<Label>()) {
                    Object* o = label->gameObject();
                    const auto* rect = o->GetComponent<RectTransform>();
                    if (!rect || !o->activeInHierarchy() ||
                        EventSystem::ElementPath(o).find("QuestionPanel/Panel/Answers/Answer") == std::string::npos)
                        continue;
                    const int px = FitLabel(*label, rect->WorldRect().Size(), 1.f, FontMetrics::Shared()).px;
                    least = least > 0.f ? std::min(least, static_cast<float>(px)) : static_cast<float>(px);
                }
        return least;
    }
};

// The largest text size reaches the answers, not only the question: the first question's
// answers are drawn at least a fifth larger at 150% than at 100% (their rows grow with the
// text and the close-up widens to keep the child above the taller card), with nothing wrong
// on screen.
TEST_F(AccessibilityByDriver, AtTheLargestTextSizeTheAnswersGrowAndTheChildStaysInView) {
    float sizes[2] = {0.f, 0.f};
    for (int run = 0; run < 2; ++run) {
        BootTo("level_0");
        StepUntil([&] { return Run("wait_until tappable " + std::string(kAnswers) + "2 1")["ok"].get<bool>(); });
        Run("step 1.5");  // the close-up's blend ends
        sizes[run] = SmallestAnswer();
        EXPECT_TRUE(Run("layout_check")["problems"].empty()) << "at " << (run ? 150 : 100) << "%";
        if (run == 0) {
            ASSERT_TRUE(Run("pref text_size 150")["ok"].get<bool>());
            Restart();
        }
    }
    ASSERT_GT(sizes[0], 0.f);
    EXPECT_GE(sizes[1], sizes[0] * 1.2f) << "answers drawn at " << sizes[0] << " at 100% and " << sizes[1]
                                         << " at 150%";
}

TEST_F(AccessibilityByDriver, SettingsTakeEffectAreKeptOutOfTheSaveAndSurviveARestart) {
    BootTo("level_0");
    StepUntil([&] { return !Find("level_0:Canvas/QuestionPanel/Panel/QuestionText").value("text", "").empty(); });
    EXPECT_FALSE(Shown(kBrainValue)) << "the value is written only in the colour-safe mode";
    // The size at 100%, compared with the size after the restart. It must be above zero: a missing
    // label reads as 0, and 0 would also equal 0 * 1.5.
    const float question_size = Find("level_0:Canvas/QuestionPanel/Panel/QuestionText").value("font_size", 0.f);
    ASSERT_GT(question_size, 0.f);

    // Back inside a level leaves nothing silently.
    EXPECT_FALSE(Run("key escape")["handled"].get<bool>());
    EXPECT_EQ(Run("scene")["active"], "level_0");

    StepUntil([&] { return Find("level_0:Canvas/HomeButton").value("interactable", false); });
    ASSERT_TRUE(Tap("level_0:Canvas/HomeButton"));
    BootTo("baby_room");
    // The condition itself presses the key on every try and stops at the first press that is
    // handled. One press more would close the options again.
    StepUntil([&] { return Run("key escape")["handled"].get<bool>(); });  // back on the home screen: the options
    StepUntil([&] { return Shown(std::string(kOptions) + "/Panel/TextSizeButton"); });
    const std::string panel = std::string(kOptions) + "/Panel/";
    EXPECT_EQ(Find(panel + "TextSizeButton/Holder/Text").value("text", ""), "Text size: 100%");
    EXPECT_FALSE(Toggled(panel + "ReduceMotionToggle"));

    // Two taps go from 100% through 125% to 150%.
    ASSERT_TRUE(Tap(panel + "TextSizeButton"));
    ASSERT_TRUE(Tap(panel + "TextSizeButton"));
    ASSERT_TRUE(Tap(panel + "ReduceMotionToggle"));
    ASSERT_TRUE(Tap(panel + "ColourSafeToggle"));
    Run("step 0.1");
    Json caption = Find(panel + "TextSizeButton/Holder/Text");
    EXPECT_EQ(caption.value("text", ""), "Text size: 150%");
    // The caption is 48 at 100%, so 72 is expected here.
    EXPECT_FLOAT_EQ(caption.value("font_size", 0.f), 48.f * 1.5f) << "labels are drawn 150% large at once";
    EXPECT_FALSE(CameraBrain::allow_noise) << "reduced motion holds the cameras still";

    // Back closes the options window; the choices are not part of the save record.
    EXPECT_TRUE(Run("key escape")["handled"].get<bool>());
    StepUntil([&] { return !Shown(panel + "TextSizeButton"); });
    EXPECT_FALSE(Shown(panel + "TextSizeButton"));
    Json file = Run("save_file");
    // Without a successful reply there would be no record, and the search for the word below would
    // pass for nothing.
    ASSERT_TRUE(file["ok"].get<bool>()) << file.dump();
    EXPECT_EQ(file["record"].dump().find("accessibility"), std::string::npos);

    // The next start (a new player's start goes back into the first level) keeps them all.
    Restart();
    BootTo("level_0");
    EXPECT_FLOAT_EQ(Label::TextScale(), 1.5f);
    EXPECT_FALSE(CameraBrain::allow_noise);
    const std::string question = "level_0:Canvas/QuestionPanel/Panel/QuestionText";
    StepUntil([&] { return !Find(question).value("text", "").empty(); });
    EXPECT_FLOAT_EQ(Find(question).value("font_size", 0.f), question_size * 1.5f);
    // Colour-safe meters write each value on its bar.
    StepUntil([&] { return Shown(kBrainValue); });
    ASSERT_TRUE(Shown(kBrainValue)) << "the brain bar shows its value";
    EXPECT_FALSE(Find(kBrainValue).value("text", "").empty());

    // The effects have been checked in the level; going home again shows that the menu itself also
    // starts from the stored choices.
    StepUntil([&] { return Find("level_0:Canvas/HomeButton").value("interactable", false); });
    ASSERT_TRUE(Tap("level_0:Canvas/HomeButton"));
    BootTo("baby_room");
    StepUntil([&] { return Run("key escape")["handled"].get<bool>(); });
    StepUntil([&] { return Shown(panel + "TextSizeButton"); });
    EXPECT_EQ(Find(panel + "TextSizeButton/Holder/Text").value("text", ""), "Text size: 150%");
    EXPECT_TRUE(Toggled(panel + "ReduceMotionToggle"));
    EXPECT_TRUE(Toggled(panel + "ColourSafeToggle"));
}

TEST(AccessibilityStore, UnknownTextSizesFallBackAndTheSizesCycle) {
    Paths::SetDataDir(::testing::TempDir() + "/sprout_a11y_store");
    PreferenceStore::DeleteAll();
    // 137 is not one of the sizes in the cycle, so it reads as 100. The loop then steps from that
    // fallback to 125 and 150 and wraps round to 100.
    PreferenceStore::SetInt(Accessibility::kTextSizeKey, 137);
    EXPECT_EQ(Accessibility::TextSizePercent(), 100) << "a stored size the menu cannot show";
    for (int expected : {125, 150, 100}) {
        Accessibility::SetTextSizePercent(Accessibility::NextTextSizePercent());
        EXPECT_EQ(Accessibility::TextSizePercent(), expected);
    }
    PreferenceStore::DeleteAll();
    // The text scale and the data directory are shared by the whole process, so both are put back
    // for the tests that follow.
    Label::SetTextScale(1.f);
    Paths::SetDataDir("");
}

}  // namespace
}  // namespace sprout
