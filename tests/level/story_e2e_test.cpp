// A story that hands the child something pays off where the player looks for it: played
// through the headless driver from a save at that age, the answer's gift is in the room after
// the birthday.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "GameDriverHarness.h"
#include "app/GameRegistry.h"
#include "foundation/SaveData.h"
#include "home/BabyRoomManager.h"
#include "home/HomeScreenManager.h"
#include "home/Material.h"
#include "level/content/ContentLoader.h"

namespace sprout {
namespace {

// Starts the game from a save at a fixed age and plays it by tapping elements found by path. Until
// is the shared waiting loop; the tapping helpers build on it because a scene or panel comes up
// some steps after the tap that caused it.
class StoriesByDriver : public GameDriverHarness {
  protected:
    StoriesByDriver() : GameDriverHarness("sprout_story_e2e_") {}

    // One number serves as the saved level index, the key into the content and the suffix of the
    // scene name, so 6 leads to the scene "level_6".
    static constexpr int kAge = 6;

    void BeforeBoot() override {
        SaveData save;
        save.current_level_index = kAge;
        save.privacy_policy_accepted = true;
        save.rate_us_yes = true;
        const std::string path = data_dir_ + "/start.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before UseStartingSave is given its path.
        std::ofstream(path) << save.ToJsonText();
        std::string error;
        ASSERT_TRUE(UseStartingSave(path, &error)) << error;
    }

    // Checks before each step and once more after the last, so the default 240 steps of 0.25 allow
    // 60 seconds. The predicate can run many times and must tolerate that.
    bool Until(const std::function<bool()>& pred, int steps = 240) {
        for (int i = 0; i < steps; ++i) {
            if (pred()) return true;
            // An ad on screen would block the awaited element, so it is closed as soon as its
            // button can be used.
            if (auto close = Element("AdOverlay/Screen/CloseButton"); close && close->value("interactable", false))
                Run("tap " + close->value("path", ""));
            Run("step 0.25");
        }
        return pred();
    }
    // Taps the element ending with `suffix` once it is up and nothing covers it.
    void TapWhenReady(const std::string& suffix) {
        Json tap;
        // The tap is part of the predicate: a refused tap counts as not ready and is tried again a
        // step later. The last reply is kept for the failure message.
        ASSERT_TRUE(Until([&] {
            auto e = Element(suffix);
            if (!e || !e->value("interactable", false)) return false;
            tap = Run("tap " + e->value("path", ""));
            return tap["ok"].get<bool>();
        })) << suffix
            << " never came up: " << tap.dump();
    }
    void Answer(const std::string& scene, int index) {
        const std::string answers = scene + ":Canvas/QuestionPanel/Panel/Answers/Answer";
        std::string question;
        ASSERT_TRUE(Until([&] {
            auto text = Element("QuestionPanel/Panel/QuestionText");
            auto first = Element(answers + "0");
            if (!text || !first || !first->value("interactable", false)) return false;
            question = text->value("text", "");
            // The old question may still be on the panel after a tap. Waiting for a different text
            // keeps it from being answered twice, so two questions in a row need different texts.
            return !question.empty() && question != last_question_;
        }));
        last_question_ = question;
        ASSERT_TRUE(Run("tap " + answers + std::to_string(index))["ok"].get<bool>());
    }
};

// The answer of a section that marks `widget` ready to save, or the normal answer with the
// highest impact sum (a careful parent otherwise).
int AnswerFor(const LevelSectionDefinition& section, const std::string& widget) {
    const auto& answers = section.choices_data.data;
    int best = -1;
    // A matching answer wins at once, even a rewarded-video one, because its check comes before
    // the skip. Otherwise the first highest sum wins: sums 2, 5, 5 give index 1. With no candidate
    // the result is -1.
    for (size_t i = 0; i < answers.size(); ++i) {
        for (const EntryPointCall& call : answers[i].m_MyEvent)
            if (call.entry_point == EntryPoint::MarkReadyToSave && call.object == widget) return static_cast<int>(i);
        if (answers[i].choice_type == ChoiceDataType::rewarded_video) continue;
        if (best < 0 || answers[i].ImpactSum() > answers[best].ImpactSum()) best = static_cast<int>(i);
    }
    return best;
}

TEST_F(StoriesByDriver, ThePuppyWallpaperAnswerAtSixPutsPuppiesOnTheRoomWall) {
    const LevelContent content = ContentLoader::LoadFromDirectory(Paths::ContentDir());
    ASSERT_TRUE(content.ok());
    const LevelDefinition* level = content.Level(kAge);
    ASSERT_NE(level, nullptr);

    ASSERT_TRUE(Until([&] { return Scene() == "baby_room"; }));
    TapWhenReady("PlayButton");
    const std::string scene = "level_" + std::to_string(kAge);
    ASSERT_TRUE(Until([&] { return Scene() == scene; }));
    // Sections are answered in content order, since the index picked for one section means nothing
    // on another's question.
    for (const LevelSectionDefinition& section : level->sections) Answer(scene, AnswerFor(section, "puppy_wallpaper"));
    TapWhenReady("LevelComplete/Panel/NextButton");
    ASSERT_TRUE(Until([&] { return Scene() == "GiftSelection"; }));
    TapWhenReady("Multiple/Choice1Button");
    ASSERT_TRUE(Until([&] { return Scene() == "baby_room"; }));

    const Json record = Run("save_file")["record"];
    bool owned_and_on = false;
    // Lists without an active item are passed over before the id is read. The flag then takes the
    // purchased value, so a wallpaper that is active but not owned still fails.
    for (const Json& list : record["placeables_save_data"])
        if (list.contains("active_item") && list["active_item"].is_object() &&
            list["active_item"]["id"] == static_cast<int>(PlaceableObjectID::WALLPAPER_DOGS))
            owned_and_on = list["active_item"]["purchased"].get<bool>();
    EXPECT_TRUE(owned_and_on) << record["placeables_save_data"].dump();

    // The save shows ownership; the material's texture shows that the room really wears it.
    Object* systems = engine_.FindObject("HomeSystems");
    ASSERT_NE(systems, nullptr);
    BabyRoomManager* room = systems->GetComponent<HomeScreenManager>()->babyRoomManager;
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->walls_material->GetTexture(room->wall_texture_id), room->dogs_wallpaper);
}

}  // namespace
}  // namespace sprout
