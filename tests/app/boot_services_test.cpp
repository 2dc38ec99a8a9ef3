/*
 * Checks the global services without running the boot: translated texts and their fallbacks,
 * vibration, the lifetime of the manager and the format of the start time. The fixture writes a
 * small language file into a scratch directory and points the table at it, so the results do not
 * depend on the game's own texts. An empty scene is loaded first, and each fixture test adds to it
 * just the objects it needs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ScratchDataDir.h"
#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/FileIO.h"
#include "platform/services/Haptics.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/Paths.h"
#include "platform/ui/Label.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "presentation/global/LocalizeText.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

// A scratch data directory and a localisation table of our own.
class GlobalServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        Log::Clear();
        fs::create_directories(dir_ / "content" / "localization");
        ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
        ASSERT_TRUE(WriteWholeFile((dir_ / "content/localization/en.json").string(),
                                   R"({"present": "Age", "marked": "<err-localization>", "blank": "",
                                       "FIRST_EXAMPLE": "Hello"})"));
        Paths::SetContentDir((dir_ / "content").string());
        LocalizationTable::SetLanguage("en");
        // Drops the texts held from before, so that lookups use the file written above.
        LocalizationTable::Clear();
        engine_.RegisterScene("plain", [](Scene&) { return true; });
        engine_.LoadScene("plain");
        engine_.RunFrames(1);
    }
    void TearDown() override {
        // The scene goes first, while the services its objects may use are still installed. The
        // rest undoes settings shared by the whole process.
        engine_.Clear();
        Haptics::Install(nullptr);
        LocalizationTable::SetLanguage("");
        LocalizationTable::Clear();
        Paths::SetContentDir("");
    }

    ScratchDataDir scratch_{"sprout_services_"};
    const fs::path& dir_ = scratch_.path();
    Engine engine_;
};

TEST_F(GlobalServicesTest, TranslateFallsBackToTheDefault) {
    struct Case {
        const char* id;
        const char* expected;
    };
    // The ids "marked" and "blank" are in the table, but an error marker or an empty text counts
    // as no translation. "Present" and " present" show that ids must match exactly, with no change
    // of case and no trimming.
    for (Case c : {Case{"present", "Age"}, Case{"absent", "AGE"}, Case{"marked", "AGE"}, Case{"blank", "AGE"},
                   Case{"Present", "AGE"}, Case{" present", "AGE"}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GlobalSystemsManager::Translate(c.id, "AGE"), c.expected);
    }
}

TEST_F(GlobalServicesTest, LocalizeTextReplacesOnlyWithAUsableText) {
    struct Case {
        const char* keyword;
        const char* expected;
    };
    for (Case c :
         {Case{"present", "Age"}, Case{"absent", "authored"}, Case{"marked", "authored"}, Case{"", "authored"}}) {
        SCOPED_TRACE(c.keyword);
        // Each case looks for the message in the log, so one left by an earlier case must not be
        // found.
        Log::Clear();
        Object* o = Object::Create("Label");
        auto* label = o->AddComponent<Label>();
        label->text = "authored";
        // The keyword is set after the component is added and is still in time, because the text
        // is replaced during the next frame.
        o->AddComponent<LocalizeText>()->keyword = c.keyword;
        engine_.RunFrames(1);
        EXPECT_EQ(label->text, c.expected);
        EXPECT_EQ(Log::Contains("Keyword for localization is not initialized"), std::string(c.keyword).empty());
    }
}

TEST_F(GlobalServicesTest, VibrateOnlyWhenTheSettingIsOn) {
    auto haptics = std::make_unique<DesktopHaptics>();
    // Install takes the object over; this pointer stays good for reading the count until TearDown
    // removes it.
    DesktopHaptics* h = haptics.get();
    Haptics::Install(std::move(haptics));
    auto* g = Object::Create("Global")->AddComponent<GlobalSystemsManager>();
    ASSERT_NE(SaveDataManager::saveDataManager, nullptr);                       // made and loaded when created
    ASSERT_FALSE(SaveDataManager::saveDataManager->save_data.haptics_enabled);  // a new record
    g->Vibrate();
    EXPECT_EQ(h->Count(), 0);
    // Vibrate looks at the live record on each call, so changing the flag takes effect without a
    // new manager.
    SaveDataManager::saveDataManager->save_data.haptics_enabled = true;
    g->Vibrate();
    EXPECT_EQ(h->Count(), 1);
}

TEST_F(GlobalServicesTest, ManagerIsForgottenWhenDestroyed) {
    // Gives the boot request at the end of the test a scene to load; an empty one is enough.
    engine_.RegisterScene("_index", [](Scene&) { return true; });
    Object* o = Object::Create("Global");
    o->AddComponent<GlobalSystemsManager>();
    EXPECT_TRUE(GlobalSystemsManager::EnsureBooted());
    Object::Destroy(o);
    // Destruction is completed by running a frame. Afterwards both global pointers are empty,
    // since the save manager goes together with its owner.
    engine_.RunFrames(1);
    EXPECT_FALSE(GlobalSystemsManager::globalSystemsManager);
    EXPECT_EQ(SaveDataManager::saveDataManager, nullptr);
    EXPECT_FALSE(GlobalSystemsManager::EnsureBooted());  // asks for the boot scene
    EXPECT_TRUE(engine_.IsLoadPending());
    engine_.RunFrames(1);
    EXPECT_EQ(engine_.ActiveSceneName(), "_index");
}

TEST(GlobalSystemsManagerTest, StartTimeIsFormattedInUniversalTime) {
    using namespace std::chrono;
    // 2024-03-03 14:05:09 UTC
    system_clock::time_point t{seconds{1709474709}};
    // The seconds left over after whole days are 50709, which is 14 h, 5 min and 9 s. The day and
    // the minutes keep their leading zero, and the time zone of the machine must not shift the
    // result.
    EXPECT_EQ(GlobalSystemsManager::FormatStartTime(t), "14:05:09 03 March, 2024");
}

}  // namespace
}  // namespace sprout
