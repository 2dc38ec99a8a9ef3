/*
 * Connects the game to an engine and checks its authored content before play. RegisterGame
 * installs the shared hooks (touch source, UI describer, sound cues, back key), then the scene
 * builders, then the driver commands if a driver is given. The back key is hooked only when an
 * event system is already current, so that has to be installed before the call. CheckContent runs
 * the content loaders one after another and gathers their complaints into one text, and the start
 * is refused if that text is not empty.
 */
#include "app/GameRegistry.h"

#include <filesystem>

#include "app/BootScene.h"
#include "app/PrefCommand.h"
#include "foundation/LifeAlbum.h"
#include "foundation/SaveDataManager.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "home/HomeLayout.h"
#include "home/HomeScene.h"
#include "home/album/AlbumScene.h"
#include "home/gifts/GiftSelectionScene.h"
#include "level/LevelLayout.h"
#include "level/LevelScene.h"
#include "level/content/ContentLoader.h"
#include "platform/audio/Audio.h"
#include "platform/driver/AudioCommand.h"
#include "platform/driver/HeadlessDriver.h"
#include "platform/driver/LayoutCheckCommand.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/FileIO.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/Paths.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDescription.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/effects/TouchInteractionWidget.h"
#include "presentation/global/GiftManager.h"
#include "presentation/ui_kit/ButtonUIDefinition.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "presentation/ui_kit/UiStyle.h"
#include "services/AdsDriverCommands.h"
#include "services/AnalyticsDriverCommands.h"

namespace sprout {
namespace {

// The two commands read different places: `save` the record in memory, `save_file` the file on
// disk, so they can differ while a change has not been written yet. On failure a command sets its
// error and returns an empty value.
void RegisterSaveCommands(HeadlessDriver& driver) {
    driver.AddCommands({
        {"save", "", "the live save record as JSON",
         [](HeadlessDriver&, const HeadlessDriver::Args&, std::string& error) -> HeadlessDriver::Json {
             SaveDataManager* m = SaveDataManager::saveDataManager;
             if (!m) {
                 error = "no save record yet (the boot scene has not started)";
                 return {};
             }
             return {{"record", m->LiveRecordJson()}};
         }},
        {"save_file", "", "the save file's decrypted content as JSON",
         [](HeadlessDriver&, const HeadlessDriver::Args&, std::string& error) -> HeadlessDriver::Json {
             std::string why;
             auto json = SaveDataManager::ReadFileJson(&why);
             if (!json) {
                 // The reader may fail without giving a reason; the fixed text keeps the error
                 // from being empty then.
                 error = why.empty() ? "the save file cannot be read" : why;
                 return {};
             }
             return {{"path", SaveDataManager::SaveFilePath()}, {"record", *json}};
         }},
    });
}

// The UI listing shows the game's buttons like the engine's own.
void DescribeGameButtons(const Object& element, Json& entry) {
    // A disabled button component leaves the entry as it was. If one element holds several enabled
    // ones, the last decides what is shown.
    for (auto& c : element.Components())
        if (auto* b = dynamic_cast<const GenericButton*>(c.get()); b && c->enabled())
            entry["interactable"] = b->button_enabled;
}

// The world's drag gestures (turning the room) follow the real pointer: every mouse and finger
// event the event system delivered this frame, whatever UI it landed on. The mouse is finger 0,
// fingers count from 1.
std::vector<Touch> PointerTouches() {
    std::vector<Touch> touches;
    const EventSystem* events = EventSystem::Current();
    // Without an event system there is simply no touch this frame, so the touch source can be
    // asked at any time.
    if (!events) return touches;
    for (const PointerInput& in : events->PointersThisFrame()) {
        Touch t;
        t.position = in.position;
        // Whatever is neither Down nor Up counts as a move.
        t.phase = in.phase == PointerPhase::Down ? TouchPhase::Began
                  : in.phase == PointerPhase::Up ? TouchPhase::Ended
                                                 : TouchPhase::Moved;
        // The shift by one gives the numbering above: pointer id -1 becomes finger 0, id 0 becomes
        // finger 1.
        t.finger_id = in.pointer_id + 1;
        touches.push_back(t);
    }
    return touches;
}

}  // namespace

// The driver may be null, and then only the command registrations at the end are skipped. Call it
// once for an engine: a second call would append another audio hook to the same engine.
void RegisterGame(Engine& engine, HeadlessDriver* driver) {
    TouchInteractionWidget::touch_source = &PointerTouches;
    // The describer list belongs to the process and not to the engine, so this flag outlives the
    // call. A second engine in the same process goes through the rest of the set-up again but does
    // not add the describer twice.
    static bool describer_added = false;
    if (!describer_added) {
        AddUiDescriber(&DescribeGameButtons);
        describer_added = true;
    }
    // Silent until a window opens the device; the switches come from the save record at boot.
    Audio& audio = Audio::Instance();
    // There is one Audio instance for the process, so it is reset before the cues are read in for
    // this engine.
    audio.Reset();
    std::string sound_error;
    // A broken sound table is only logged here and registration goes on; CheckContent loads the
    // same table and counts the failure as a problem.
    if (!audio.LoadCues(SoundTable(), sound_error)) Log::Errorf("{}", sound_error);
    // Audio is updated from the engine's late hooks, so no scene has to do it.
    engine.late_hooks.push_back([] { Audio::Instance().Update(); });
    BootScene::Register(engine);
    RegisterLevelScenes(engine);
    HomeScene::Register(engine);
    RegisterGiftScenes(engine);
    AlbumScene::Register(engine);
    // Escape and the back key: the top window or the shop closes, the home screen opens its
    // options; inside a level nothing leaves silently.
    if (EventSystem* events = EventSystem::Current()) events->on_back = [] { return GenericButton::PerformBack(); };
    if (driver) RegisterSaveCommands(*driver);
    if (driver) RegisterAdsDriverCommands(*driver);
    if (driver) RegisterAnalyticsDriverCommands(*driver);
    if (driver) RegisterLayoutCheckCommand(*driver);
    if (driver) RegisterAudioCommand(*driver);
    if (driver) RegisterPrefCommand(*driver);
}

std::string SoundTable() { return Paths::ContentDir() + "/audio/sounds.json"; }

// Every check runs even when an earlier one failed, so one run shows all that has to be mended: a
// broken decorations file and a broken home layout give two entries and a single false. The result
// depends only on whether the collected text is empty.
bool CheckContent(std::string* report) {
    std::string problems, error;
    if (!LevelScene::Content(&error)) problems += error + "\n";
    // The same string serves the loaders in turn; clearing it keeps an earlier message from
    // turning up again under a later check.
    error.clear();
    if (!PlaceablesDataSetLoader::LoadDecorations(&error)) problems += error + "\n";
    error.clear();
    if (!PlaceablesDataSetLoader::LoadSkins(&error)) problems += error + "\n";
    error.clear();
    if (!HomeLayout::LoadShipped(&error)) problems += error + "\n";
    error.clear();
    if (!LevelLayout::LoadShipped(&error)) problems += error + "\n";
    error.clear();
    // These two loaders report through the list and not through a return value, so one test after
    // both covers them.
    std::vector<JsonProblem> style_problems;
    UiStyle::LoadShapes(style_problems);
    ButtonUIDefinition::LoadAll(style_problems);
    if (!style_problems.empty()) problems += JoinProblems(style_problems) + "\n";
    error.clear();
    if (!CharacterRigBuilder::CheckRig(&error)) problems += error + "\n";
    if (!Audio::Instance().LoadCues(SoundTable(), error)) problems += error + "\n";
    std::vector<std::string> album_problems;
    if (!AlbumEndings::Load(Paths::ContentDir() + "/" + AlbumEndings::kContentFile, &album_problems))
        for (const std::string& p : album_problems) problems += p + "\n";
    std::vector<std::string> gift_problems;
    // This manager exists only to run the loader and collect its problems; it is dropped when the
    // check ends.
    GiftManager gifts;
    if (!gifts.LoadFromFile(Paths::ContentDir() + "/" + GiftManager::kContentFile, &gift_problems))
        for (const std::string& p : gift_problems) problems += p + "\n";
    // A text the chosen language lacks shows in English: worth a line, not a refusal to start.
    if (const auto missing = LocalizationTable::MissingFromLoaded(); !missing.empty())
        Log::Infof(
            "texts: {} of the English texts have no \"{}\" text and show in English, first \"{}\" "
            "(build/textcheck lists them all)",
            missing.size(), LocalizationTable::LoadedLanguage(), missing.front());
    // Windows, the curtain and the characters cannot move without their controllers.
    for (const char* name : {"window_animator", "curtain_animator"}) {
        error.clear();
        if (!UiKitFactory::LoadController(name, &error)) problems += error + "\n";
    }
    // With an error code given, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Paths::ContentDir() + "/characters", ec)) {
        const std::string file = entry.path().string();
        // Only animation controllers are parsed here: "walk.animator.json" is read, "walk.json" is
        // passed over.
        if (!file.ends_with(".animator.json")) continue;
        error.clear();
        auto text = ReadWholeFile(file, &error);
        if (!text)
            problems += file + ": " + error + "\n";
        else if (!AnimatorController::FromJsonText(*text, file, &error))
            problems += error + "\n";
    }
    // The caller's text is replaced, not appended to, and ends up empty when all is well.
    if (report) *report = problems;
    return problems.empty();
}

bool UseStartingSave(const std::string& path, std::string* error) { return BootScene::UseSaveFile(path, error); }

}  // namespace sprout
