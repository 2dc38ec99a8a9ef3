/*
 * Brings up the services that outlive a scene and routes the player to the first one. Awake loads
 * the save record and then the album, applies the sound switches and installs the write-failure
 * handler; Start keeps the object across scene loads. ContinueToGamePlay goes through the loading
 * screen to ActuallyContinueToGamePlay, which picks a scene from the saved level index. Static
 * methods reach the save record through SaveDataManager's own static pointer, and so work without
 * an instance of this class but must allow for null.
 */
#include "presentation/global/GlobalSystemsManager.h"

#include <ctime>

#include "foundation/GlobalVariables.h"
#include "foundation/LifeAlbum.h"
#include "foundation/SaveDataManager.h"
#include "foundation/Translate.h"
#include "foundation/catalogue/PlaceablesDataSet.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/UtcClock.h"
#include "platform/services/Haptics.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/UrlOpener.h"

namespace sprout {

Ref<GlobalSystemsManager> GlobalSystemsManager::globalSystemsManager;

namespace {

// What the player is told when progress could not be saved: what happened, in their words.
std::string SaveFailureText() {
    // The reason is looked up here rather than passed in, so the text tells of the last failure
    // known at the moment it is built.
    switch (SaveDataManager::LastWriteFailure()) {
        case SaveFailure::NoSpace:
            return Translate("save_failed_body",
                             "Your progress could not be saved. Please check the free space on your device and try "
                             "again.");
        case SaveFailure::ReadOnly:
            return Translate("save_failed_read_only",
                             "Your progress could not be saved: the game's folder cannot be written to.");
        case SaveFailure::NoFolder:
            return Translate("save_failed_no_folder",
                             "Your progress could not be saved: the game's folder is missing or is not a folder.");
        case SaveFailure::CannotEncrypt:
            return Translate("save_failed_settings",
                             "Your progress could not be saved: the game's save settings are not valid.");
        default:
            return Translate("save_failed_other", "Your progress could not be saved. Please try again.");
    }
}

}  // namespace

GlobalSystemsManager::GlobalSystemsManager() = default;

// Defined here because the header only forward-declares SaveDataManager and LifeAlbum, and a
// unique_ptr needs the complete type to delete it.
GlobalSystemsManager::~GlobalSystemsManager() = default;

void GlobalSystemsManager::Awake() {
    Time::targetFrameRate = 60;
    Time::timeScale = 1.f;
    globalSystemsManager = this;
    save_data_manager_ = std::make_unique<SaveDataManager>();
    // Must come before the sound switches below, which are read from save_data.
    save_data_manager_->loadGame();
    // The album is a file of its own: whatever state it is in, the save above is already loaded.
    life_album_ = std::make_unique<LifeAlbum>();
    life_album_->Load();
    // The player's sound switches travel with the save record.
    Audio::Instance().SetMusicOn(save_data_manager_->save_data.background_music);
    Audio::Instance().SetEffectsOn(save_data_manager_->save_data.all_music);
    // A failed write is reported to the player once (the save manager decides when).
    Ref<GlobalSystemsManager> self = this;
    // The handler is held outside this object, so it captures a Ref and checks it on each call
    // instead of keeping a bare this.
    SaveDataManager::SetWriteFailureHandler([self] {
        if (GlobalSystemsManager* g = self.get())
            g->DisplayError(Translate("save_failed_title", "Could not save"), SaveFailureText());
    });
    PlaceablesDataSet::defaults_setup = {};
    system_start_time = FormatStartTime(UtcClock::Now());
}

void GlobalSystemsManager::Start() { Object::DontDestroyOnLoad(gameObject()); }

void GlobalSystemsManager::Update() {
    if (save_data_manager_) save_data_manager_->TellWriteFailure();
}

void GlobalSystemsManager::OnDestroy() {
    // Only the instance the static still names may clear it. Another one being destroyed would
    // otherwise remove the live manager's pointer and handler.
    if (globalSystemsManager.get() == this) {
        globalSystemsManager = nullptr;
        SaveDataManager::SetWriteFailureHandler(nullptr);
    }
}

void GlobalSystemsManager::ContinueToGamePlay() {
    LoadingScreenWidget* curtain = loading_screen_widget.get();
    if (!curtain) {
        // Better to change scenes uncovered than to stay at the boot screen for good.
        Log::Error("GlobalSystemsManager: no loading screen; routing without it");
        ActuallyContinueToGamePlay(true);
        return;
    }
    Ref<GlobalSystemsManager> self = this;
    // The callback may come after this manager is gone, hence the Ref check before routing.
    curtain->OpenLoadingScreen([self](bool activated) {
        if (GlobalSystemsManager* g = self.get()) g->ActuallyContinueToGamePlay(activated);
    });
}

std::string GlobalSystemsManager::FirstSceneFor(int32_t current_level_index) {
    // A negative age is no finished level either.
    if (current_level_index >= 1 && current_level_index <= max_level_index) return GlobalVariables::home_scene;
    return GlobalVariables::LevelSceneName(0);
}

int GlobalSystemsManager::StartNewLife() {
    PlaceablesDataSet::defaults_setup.clear();
    // The grown-up life goes into the album first (its own file); the save then starts over
    // exactly as it always has.
    int finished = -1;
    if (LifeAlbum* album = LifeAlbum::Live())
        finished = album->FinishLife(AlbumEndings::Shipped(), LifeAlbum::NowUtc());
    SaveDataManager* saves = SaveDataManager::saveDataManager;
    if (!saves) return finished;
    // This refers to the live record, not a copy, so each setting to keep has to be copied into
    // fresh before the move below overwrites it. A field not copied here falls back to its
    // default.
    const SaveData& old = saves->save_data;
    SaveData fresh;
    fresh.privacy_policy_accepted = true;
    fresh.haptics_enabled = old.haptics_enabled;
    fresh.rate_us_yes = old.rate_us_yes;
    fresh.background_music = old.background_music;
    fresh.all_music = old.all_music;
    saves->save_data = std::move(fresh);
    saves->saveGame();
    return finished;
}

// The flag is ignored: routing goes ahead whatever the loading screen reports.
void GlobalSystemsManager::ActuallyContinueToGamePlay(bool) {
    SaveDataManager* saves = SaveDataManager::saveDataManager;
    // With no save manager the age counts as 0, which leads to level 0.
    int32_t age = saves ? saves->save_data.current_level_index : 0;
    if (age > max_level_index) {
        // The game was left between the last birthday and its "Next": that start over is still due.
        Log::Infof("boot: saved age {} is past the last level; starting a new life", age);
        StartNewLife();
        // The record has just been replaced, so the age is read again. The pointer cannot be null
        // here, since an age above the maximum can only have come from it.
        age = saves->save_data.current_level_index;
    }
    Engine::Current().LoadScene(FirstSceneFor(age));
}

void GlobalSystemsManager::ReadPrivacyPolicy() { UrlOpener::Instance().Open(GlobalVariables::privacy_policy_url()); }

void GlobalSystemsManager::AcceptPrivacyPolicy() {
    if (SaveDataManager* m = SaveDataManager::saveDataManager) {
        m->save_data.privacy_policy_accepted = true;
        m->saveGame();
    }
    // Runs even when there was no save manager to record the acceptance, so the button always
    // moves the player on.
    ContinueToGamePlay();
}

void GlobalSystemsManager::Vibrate() {
    SaveDataManager* m = SaveDataManager::saveDataManager;
    if (m && m->save_data.haptics_enabled) Haptics::Instance().Vibrate();
}

void GlobalSystemsManager::DisplayError(const std::string& title, const std::string& description) {
    GenericWindowWidget* window = global_error_message_window.get();
    if (!window) {
        // Only the title reaches the log; without a window the description is dropped.
        Log::Errorf("GlobalSystemsManager: no error window for \"{}\"", title);
        return;
    }
    window->Setup(title, description, nullptr);
}

std::string GlobalSystemsManager::Translate(const std::string& id, const std::string& default_text) {
    // The qualified name picks the free function; a plain Translate would find this method again
    // and recurse without end.
    return sprout::Translate(id, default_text);
}

bool GlobalSystemsManager::EnsureBooted() {
    if (globalSystemsManager) return true;
    Engine::Current().LoadScene(GlobalVariables::boot_scene);
    return false;
}

std::string GlobalSystemsManager::FormatStartTime(std::chrono::system_clock::time_point time) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    // tm_mon counts from 0, so it indexes kMonths directly, while tm_year counts from 1900. The
    // epoch itself gives "00:00:00 01 January, 1970".
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d %02d %s, %04d", tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_mday,
                  kMonths[tm.tm_mon], tm.tm_year + 1900);
    return buf;
}

}  // namespace sprout
