/*
 * Runs the game's boot on an engine with a null renderer and checks which scene it leads to and
 * what survives the change of scene. The fixture swaps the level and home scenes for fakes whose
 * controller counts how often it gets past the boot check. A test prepares a save or leaves none,
 * loads a scene, and usually lets RunUntilRouted step frames until the boot has handed over. Saves
 * have to be in place before the boot scene loads, because the saved age decides the route.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ScratchDataDir.h"
#include "app/GameRegistry.h"
#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/driver/HeadlessDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDescription.h"
#include "presentation/global/GlobalSystemsManager.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

// Stands in for a level or home scene's controller: returns to the boot without the manager.
struct FakeSceneController : Behaviour<FakeSceneController> {
    // Static because the scene builder creates the controllers and the tests never hold one. It
    // outlives each test, so SetUp sets it back to zero.
    static inline int ran = 0;
    void Awake() override {
        // False means that the boot scene has been asked for and this scene is about to be
        // replaced, so the controller stops before it counts.
        if (!GlobalSystemsManager::EnsureBooted()) return;
        ++ran;
    }
};

bool BuildFakeScene(Scene&) {
    Object::Create("Controller")->AddComponent<FakeSceneController>();
    return true;
}

class BootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        Log::Clear();
        ASSERT_TRUE(Settings::LoadFrom(Settings::DefaultPath()));
        FakeSceneController::ran = 0;
        renderer_.Install(engine_);
        // Comes before the fake scenes, so that theirs are the later registrations for the level
        // and home names.
        RegisterGame(engine_, &driver_);
        // The real level and home scenes are not part of this test.
        engine_.RegisterScene("level_{N}", &BuildFakeScene);
        engine_.RegisterScene("baby_room", &BuildFakeScene);
    }
    // Clears the scenes while the renderer, event system and driver members still exist.
    void TearDown() override { engine_.Clear(); }

    // Uses a manager of its own that is gone when the function returns, before the boot makes the
    // live one. Call it before loading the boot scene.
    static void WriteSaveWithAge(int age) {
        SaveDataManager m;
        m.save_data.current_level_index = age;
        ASSERT_TRUE(m.saveGame());
    }

    // Runs until the boot has left "_index" (at most 10 s); the scene it reached.
    std::string RunUntilRouted() {
        // 600 frames are 10 s at 60 frames per second. Another scene counts as the destination
        // only when no load is pending and the manager exists, so a level opened before the boot
        // is not mistaken for it. On a timeout the scene it is stuck in is returned, and the
        // caller's comparison then shows that name.
        for (int i = 0; i < 600; ++i) {
            engine_.RunFrames(1);
            if (!engine_.IsLoadPending() && engine_.ActiveSceneName() != kFirstScene &&
                GlobalSystemsManager::globalSystemsManager)
                return engine_.ActiveSceneName();
        }
        return engine_.ActiveSceneName();
    }

    // The order of these members matters: the path reference below points into this object, and
    // the event system and driver are built on the engine. Being first, the directory is also
    // destroyed last.
    ScratchDataDir scratch_{"sprout_boot_"};
    const fs::path& dir_ = scratch_.path();
    Engine engine_;
    NullRenderer renderer_;
    EventSystem events_{engine_};
    HeadlessDriver driver_{engine_};
};

TEST_F(BootTest, NewPlayerIsRoutedToTheFirstLevel) {
    engine_.LoadScene(kFirstScene);
    EXPECT_EQ(RunUntilRouted(), "level_0");
    EXPECT_EQ(FakeSceneController::ran, 1);
    GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Time::targetFrameRate, 60);
    EXPECT_EQ(g->continue_from_level, -1);
    EXPECT_EQ(g->continue_from_question, -1);
    EXPECT_FLOAT_EQ(g->last_Ftue_event_time, -1.f);
    EXPECT_FALSE(g->system_start_time.empty());
    // The global object and its error window came along; the boot screen did not.
    EXPECT_NE(engine_.FindObject("GlobalSystems/GlobalCanvas/ErrorWindow"), nullptr);
    EXPECT_EQ(engine_.FindObject("BootCanvas"), nullptr);
    // The widget went with the boot screen, and the manager's reference to it now reads as null
    // instead of dangling.
    EXPECT_EQ(g->loading_screen_widget.get(), nullptr);
    for (const LogLine& line : Log::Pending()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(BootTest, SavedAgeDecidesTheFirstScene) {
    struct Case {
        int age;
        const char* scene;
    };
    // Ages 1 to 18 go home, tested at both ends. Age 0, and values outside the range such as 19
    // and -1, go to the first level.
    for (Case c :
         {Case{0, "level_0"}, Case{1, "baby_room"}, Case{18, "baby_room"}, Case{19, "level_0"}, Case{-1, "level_0"}}) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(GlobalSystemsManager::FirstSceneFor(c.age), c.scene);
    }
    // The table checks only the routing function; this part sends one saved age through the file
    // and the whole boot.
    WriteSaveWithAge(18);
    engine_.LoadScene(kFirstScene);
    EXPECT_EQ(RunUntilRouted(), "baby_room");
}

TEST_F(BootTest, LevelOpenedDirectlyBootsFirst) {
    // In the first frame the level's controller finds no manager and asks for the boot; the second
    // frame carries out that load. The boot then routes by the saved age, so a new player ends in
    // level_0 and not back in level_3, and only that last controller is counted.
    engine_.LoadScene("level_3");
    engine_.RunFrames(1);
    EXPECT_EQ(FakeSceneController::ran, 0);  // no level logic without the manager
    EXPECT_TRUE(engine_.IsLoadPending());
    engine_.RunFrames(1);
    EXPECT_EQ(engine_.ActiveSceneName(), kFirstScene);
    EXPECT_EQ(RunUntilRouted(), "level_0");
    EXPECT_EQ(FakeSceneController::ran, 1);
}

TEST_F(BootTest, StartingSaveIsLoadedByTheBoot) {
    SaveData record;
    // Age 3 should lead to the home scene, and 777 coins show that this record was loaded and not
    // a new one.
    record.current_level_index = 3;
    record.coin_count = 777;
    const std::string json_path = (dir_ / "given.json").string();
    ASSERT_TRUE(WriteWholeFile(json_path, record.ToJsonText()));
    std::string error;
    EXPECT_FALSE(UseStartingSave((dir_ / "missing.dat").string(), &error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(UseStartingSave(json_path, &error)) << error;
    // Accepting a starting save creates no live manager; the boot makes it and loads the record.
    EXPECT_EQ(SaveDataManager::saveDataManager, nullptr);
    engine_.LoadScene(kFirstScene);
    EXPECT_EQ(RunUntilRouted(), "baby_room");
    EXPECT_EQ(SaveDataManager::saveDataManager->save_data.coin_count, 777);
}

TEST_F(BootTest, DriverPrintsTheLiveRecordAndTheFile) {
    // Before the boot there is no live record to print, so the command reports failure.
    EXPECT_FALSE(driver_.RunLine("save")["ok"].get<bool>());
    engine_.LoadScene(kFirstScene);
    engine_.RunFrames(2);
    auto live = driver_.RunLine("save");
    ASSERT_TRUE(live["ok"].get<bool>()) << live.dump();
    EXPECT_EQ(live["record"]["current_level_index"], 0);
    auto none = driver_.RunLine("save_file");
    EXPECT_FALSE(none["ok"].get<bool>());  // a new player has no file yet
    EXPECT_FALSE(none["error"].get<std::string>().empty());

    // Accepting the policy writes the save, which is why the same command succeeds right after it.
    GlobalSystemsManager::globalSystemsManager->AcceptPrivacyPolicy();
    auto file = driver_.RunLine("save_file");
    ASSERT_TRUE(file["ok"].get<bool>()) << file.dump();
    EXPECT_EQ(file["record"]["privacy_policy_accepted"], true);
    EXPECT_EQ(file["record"]["hash_of_contents"], "");
    EXPECT_EQ(RunUntilRouted(), "level_0");
}

TEST_F(BootTest, PrivacyPolicyButtonsReadAndAccept) {
    auto opener = std::make_unique<RecordingUrlOpener>();
    // Install takes ownership, so this plain pointer is kept for reading the record. It is valid
    // until the opener is replaced at the end of the test.
    RecordingUrlOpener* rec = opener.get();
    UrlOpener::Install(std::move(opener));
    engine_.LoadScene(kFirstScene);
    // One frame only: the manager exists by then, while the boot screen that holds the policy
    // window has not been left yet.
    engine_.RunFrames(1);
    GlobalSystemsManager* g = GlobalSystemsManager::globalSystemsManager.get();
    ASSERT_NE(g, nullptr);
    // Nothing opens the window on its own (and the boot curtain is already on its way over
    // it), so press its buttons as their bindings would.
    GenericWindowWidget* window = g->privacy_policy_window.get();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    // Calls the button directly instead of tapping, which works although the window is inactive. A
    // failed assertion in here leaves only the lambda.
    auto press = [&](const char* path) {
        Object* o = engine_.FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<GenericButton>()->Clicked();
    };
    press("BootCanvas/PrivacyPolicyWindow/Panel/ReadButton");
    EXPECT_EQ(rec->Opened(), std::vector<std::string>{Settings::Current().privacy_policy_url});
    press("BootCanvas/PrivacyPolicyWindow/Panel/AcceptButton");
    EXPECT_TRUE(SaveDataManager::saveDataManager->save_data.privacy_policy_accepted);
    // Reads the file back to show that the acceptance reached the disk and not just the live
    // record.
    auto file = SaveDataManager::ReadFileJson(nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["privacy_policy_accepted"], true);
    EXPECT_EQ(RunUntilRouted(), "level_0");
    UrlOpener::Install(nullptr);
}

TEST_F(BootTest, ErrorWindowWorksInEveryScene) {
    engine_.LoadScene(kFirstScene);
    ASSERT_EQ(RunUntilRouted(), "level_0");
    GlobalSystemsManager::globalSystemsManager->DisplayError("Title here", "Body here");
    Object* window = engine_.FindObject("GlobalSystems/GlobalCanvas/ErrorWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->activeInHierarchy());
    EXPECT_EQ(window->Find("Panel/Title")->GetComponent<Label>()->text, "Title here");
    EXPECT_EQ(window->Find("Panel/Body")->GetComponent<Label>()->text, "Body here");
    engine_.RunFor(0.5);
    // The driver's UI listing shows the game's buttons with their state.
    bool listed = false;
    // Stays false both when the button is missing from the listing and when it is listed but
    // cannot be pressed.
    for (const Json& e : DescribeUi(engine_))
        if (e["path"] == "DontDestroyOnLoad:GlobalSystems/GlobalCanvas/ErrorWindow/Panel/CloseButton")
            listed = e.value("interactable", false);
    EXPECT_TRUE(listed);
    // Unlike the direct clicks in the policy test, this tap goes through the event system. An
    // empty string means that it was not refused.
    ASSERT_EQ(events_.TapAt(window->Find("Panel/CloseButton")), "");
    engine_.RunFor(0.5);
    EXPECT_FALSE(window->activeInHierarchy());
}

}  // namespace
}  // namespace sprout
