/*
 * Carries one play of a level from scene load to exit. Awake chooses between a fresh try and a
 * continue, using what ContinueGameWidget left on the global object. Answers then change a working
 * copy of the meters, and UpdateHealthValues keeps the previous state for a continue.
 * Save-affecting widgets are staged here, moved to the carry-over object, and applied with the
 * meters in SaveGameProgress. Restarting or going home calls loadGame before the scene changes, so
 * the next scene starts from the stored record.
 */
#include "level/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/GlobalVariables.h"
#include "foundation/LifeAlbum.h"
#include "foundation/SaveDataManager.h"
#include "level/AffectSaveDataWidget.h"
#include "level/AssetsManager.h"
#include "level/ContinueGameWidget.h"
#include "level/InternalLevelProgressionWidget.h"
#include "level/LevelAccess.h"
#include "level/LevelCarryOver.h"
#include "level/LevelCompleteManager.h"
#include "level/LevelInstanceManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "presentation/coins/CoinCounter.h"
#include "presentation/global/GlobalSystemsManager.h"
#include "services/AnalyticsManager.h"
#include "services/DeltaDNAManager.h"
#include "services/GlobalServices.h"
#include "services/LevelAds.h"
#include "services/MaxABTestingManager.h"

namespace sprout {
namespace {

float Clamp100(float v) { return std::clamp(v, 0.f, 100.f); }

}  // namespace

void GameManager::Awake() {
    // Returning here leaves booted_ false, which also keeps Start from touching the coin display.
    if (!GlobalSystemsManager::EnsureBooted()) return;  // "_index" is on its way
    booted_ = true;
    GlobalSystemsManager& global = *GlobalSystemsManager::globalSystemsManager.get();
    // The record is dereferenced without a check a few lines down, so a manager has to exist by
    // then.
    if (!SaveDataManager::saveDataManager) {
        // Owned by the process from here on, as the boot's own would be.
        static SaveDataManager fallback;
        fallback.loadGame();
    }

    // A level starts with the stored meters (the completion step resets them for the next one).
    active_character_save_data = SaveDataManager::Live()->current_character.GetCopy();

    // -1 marks a fresh try; another value is the question a continue resumes at.
    if (global.continue_from_question == -1) {
        fresh_try_ = true;
        gameplay_start_time = static_cast<float>(Time::time);
        last_Ftue_event_time = 0.f;
        last_ftue_step_index = 0;
        // A fresh start forgets the gifts of an unfinished earlier play.
        if (LevelCarryOver* carried = LevelAccess::CarryOver()) {
            // These widgets sit under the global object and survive scene loads, so they have to
            // be destroyed explicitly; clearing the list alone would leave their objects behind.
            for (auto& w : carried->AFFECT_SAVE_DATA_WIDGETS)
                if (AffectSaveDataWidget* widget = w.get()) Object::Destroy(widget->gameObject());
            carried->AFFECT_SAVE_DATA_WIDGETS.clear();
        }
    } else {
        if (global.continue_character_save_data) {
            active_character_save_data = global.continue_character_save_data->GetCopy();
        } else {
            // The failure came before any answer of that play: resume with the meters it started with.
            Log::Info("GameManager: continue without a saved child record; using the stored one");
        }
        // Used once: a later continue has to bring its own meters.
        global.continue_character_save_data.reset();
        // The original start time is kept, so the play's duration also covers the part before the
        // failure.
        gameplay_start_time = global.continue_start_time;
        last_Ftue_event_time = global.last_Ftue_event_time;
        last_ftue_step_index = global.last_ftue_step_index;
    }
    // Only this scene's staging list is emptied; on a continue, gifts already handed to the
    // carry-over stay there.
    TEMP_AFFECT_SAVE_DATA_WIDGETS.clear();
}

void GameManager::Start() {
    if (booted_) UpdateCoinCountUI();
}

void GameManager::IncrementCoinCount(int amount) {
    if (SaveData* save = SaveDataManager::Live()) save->IncrementCoinCount(amount);
}

void GameManager::UpdateCoinCountUI(bool count_up) {
    AssetsManager* assets = LevelAccess::Assets();
    SaveData* save = SaveDataManager::Live();
    if (!assets || !save) return;
    Label* label = assets->coin_count_text.get();
    FAIL_IF_UNWIRED(label);
    // A label with a CoinCounter lets the counter drive the number, and only then does count_up
    // matter; a plain label is set directly.
    if (auto* counter = label->GetComponent<CoinCounter>())
        counter->ChangeTo(save->coin_count, count_up);
    else
        label->SetText(std::to_string(save->coin_count));
}

void GameManager::AttachLevelInstanceManager(LevelInstanceManager* section) {
    // Stored first, because GetLevelIndex and GetLevelNumber below read the section through this
    // reference and would give -1 without it.
    level_instance_manager = section;
    AssetsManager* assets = LevelAccess::Assets();
    InternalLevelProgressionWidget* progress = assets ? assets->internalLevelProgressionWidget.get() : nullptr;
    // Runs for the first section of each scene load. A continue loads the scene again and so
    // passes here too; fresh_try_ is what keeps the album's answers for the year in that case.
    if (!first_level_instance_attached) {
        first_level_instance_attached = true;
        // A fresh try of the year: the album forgets this year's answers, not its failures.
        if (LifeAlbum* album = LifeAlbum::Live(); album && fresh_try_) album->StartYear(GetLevelIndex());
        if (progress) progress->SetUp(GetLevelIndex(), level_sections_count);
        if (AnalyticsManager* analytics = AnalyticsManager::ActiveAnalytics()) {
            analytics->LogLevelEvent(AnalyticsManager::LevelStarted, GetLevelNumber());
            if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics()) {
                dna->LevelEvent(deltaDNAEventName::level_start, GetLevelNumber());
                MaxABTestingManager* ab = GlobalServices::Variables();
                dna->ABCohortEvent(ab ? ab->ab_experiment_name : std::string());
            }
        }
    }
    // The index counts from 0, so entering the first section already shows one part filled.
    if (progress && section) progress->SetProgress(section->internal_level_index + 1);
}

void GameManager::UpdateHealthValues(const ChoiceData& data) {
    // The copy has to come before the impacts. With a meter at 10 and an impact of -15, the live
    // value becomes 0 and fails the level, while the copy still holds the 10 a continue restores.
    OLD_active_character_save_data = active_character_save_data.GetCopy();
    ApplyImpacts(active_character_save_data, data);
}

// Whatever passes a limit is dropped, not stored up: 95 with +10 becomes 100, and a later -10
// gives 90, not 95. The limits also let the tests below meet 0 and 100 exactly.
void GameManager::ApplyImpacts(CharacterSaveData& c, const ChoiceData& data) {
    c.brain_health = Clamp100(c.brain_health + data.brain_impact);
    c.heart_health = Clamp100(c.heart_health + data.heart_impact);
    c.moral_health = Clamp100(c.moral_health + data.moral_impact);
}

bool GameManager::AnyStatusAtZero(const CharacterSaveData& c) {
    return c.brain_health <= 0.f || c.heart_health <= 0.f || c.moral_health <= 0.f;
}

bool GameManager::AllStatusAtOneHundred(const CharacterSaveData& c) {
    return c.brain_health >= 100.f && c.heart_health >= 100.f && c.moral_health >= 100.f;
}

void GameManager::ForEachRef(RefVisitor& refs) { refs(level_instance_manager, TEMP_AFFECT_SAVE_DATA_WIDGETS); }

bool GameManager::DidAnyStatusReachZero() const { return AnyStatusAtZero(active_character_save_data); }

bool GameManager::DidAllStatusReachOneHundred() const { return AllStatusAtOneHundred(active_character_save_data); }

// Stages a widget under its object's name. A later widget of the same name replaces the earlier
// one and goes to the end of the list, so one choice is not applied twice when the save is made.
void GameManager::SaveMeWhenReady(AffectSaveDataWidget* widget) {
    if (!widget) return;
    const std::string& name = widget->gameObject()->name();
    for (auto it = TEMP_AFFECT_SAVE_DATA_WIDGETS.begin(); it != TEMP_AFFECT_SAVE_DATA_WIDGETS.end(); ++it) {
        AffectSaveDataWidget* w = it->get();
        if (w && w->gameObject()->name() == name) {
            // The erase invalidates the iterator, so the loop has to stop here; one match is
            // enough, as this method keeps names unique.
            TEMP_AFFECT_SAVE_DATA_WIDGETS.erase(it);
            break;
        }
    }
    TEMP_AFFECT_SAVE_DATA_WIDGETS.push_back(widget);
}

void GameManager::TransferTempAffectWidgetsToGlobal() {
    LevelCarryOver* carried = LevelAccess::CarryOver();
    // Without a carry-over the staged list is left as it is, so nothing is dropped.
    if (!carried) return;
    for (auto& ref : TEMP_AFFECT_SAVE_DATA_WIDGETS) {
        AffectSaveDataWidget* w = ref.get();
        if (!w) continue;
        carried->AFFECT_SAVE_DATA_WIDGETS.push_back(w);
        // Under the surviving object it outlasts a continue's reload of the level.
        w->gameObject()->SetParent(carried->gameObject());
    }
    // The carry-over now lists these widgets; keeping them here as well would add them twice on a
    // second transfer.
    TEMP_AFFECT_SAVE_DATA_WIDGETS.clear();
}

void GameManager::SaveGameProgress() {
    SaveDataManager* m = SaveDataManager::saveDataManager;
    FAIL_IF_UNWIRED(m);
    // The meters go in first, then the widgets make their changes to the record, and one saveGame
    // writes both. Saving any earlier would leave the widgets' changes out of the file.
    m->save_data.current_character = active_character_save_data;
    LevelCarryOver* carried = LevelAccess::CarryOver();
    if (carried)
        for (auto& ref : carried->AFFECT_SAVE_DATA_WIDGETS)
            if (AffectSaveDataWidget* w = ref.get()) w->AffectSaveData();
    m->saveGame();
    // Destroyed only after they have been applied and the save made. The list's entries are
    // cleared by Awake at the next fresh start.
    if (carried)
        for (auto& ref : carried->AFFECT_SAVE_DATA_WIDGETS)
            if (AffectSaveDataWidget* w = ref.get()) Object::Destroy(w->gameObject());
}

// Runs `then` behind the loading screen, or at once when there is none. The callback holds a Ref
// and checks it, since this object may be gone before the curtain answers.
void GameManager::OpenLoadingScreen(void (GameManager::*then)(bool)) {
    Ref<GameManager> self = this;
    AssetsManager* assets = LevelAccess::Assets();
    LoadingScreenWidget* curtain = assets ? assets->loading_screen.get() : nullptr;
    if (!curtain) {
        Log::Error("GameManager: no loading screen; changing scenes uncovered");
        (this->*then)(true);
        return;
    }
    curtain->OpenLoadingScreen([self, then](bool activated) {
        if (GameManager* g = self.get()) (g->*then)(activated);
    });
}

// Loads the stored record again and reloads the active scene, which brings a new GameManager.
// Whatever a continue needs must already be on the global object, and coins spent must already be
// saved.
void GameManager::ResartLevel(bool) {
    if (SaveDataManager::saveDataManager) SaveDataManager::saveDataManager->loadGame();
    Engine& engine = Engine::Current();
    engine.LoadScene(engine.ActiveSceneName());
}

void GameManager::ForceLevelCompleteButtonPressed() {
    LevelInstanceManager* section = level_instance_manager.get();
    LevelCompleteManager* complete = section ? section->my_level_complete_manager.get() : nullptr;
    FAIL_IF_UNWIRED(complete);
    complete->gameObject()->SetActive(true);
    // This path does not look at the meters, so the flag is put to false before SetUp whatever
    // they hold.
    complete->all_stats_100 = false;
    complete->SetUp();
}

void GameManager::HomeButtonPressed() {
    AssetsManager* assets = LevelAccess::Assets();
    InternalLevelProgressionWidget* progress = assets ? assets->internalLevelProgressionWidget.get() : nullptr;
    // Without a progress widget the ad check is told that no sections were passed.
    int passed = progress ? progress->sections_passed : 0;
    if (LevelAds::CanPlayInterstitial(GetLevelNumber(), passed)) {
        Ref<GameManager> self = this;
        LevelAds::PlayInterstitialAd(
            AnalyticsManager::home_button_pressed_placement,
            [self](AdResult index) {
                if (GameManager* g = self.get()) g->GoToHomeScreenCallback(index);
            },
            AdRequesterType::level);
        // The trip home is now left to the ad's callback; going on would open the loading screen
        // twice.
        return;
    }
    OpenLoadingScreen(&GameManager::BackToHomeScene);
}

// The result is ignored on purpose of the flow: whether the ad was shown, closed or failed, the
// player still goes home.
void GameManager::GoToHomeScreenCallback(AdResult) { OpenLoadingScreen(&GameManager::BackToHomeScene); }

void GameManager::BackToHomeScene(bool) {
    // Reloading the record drops changes that were made in memory and not saved.
    if (SaveDataManager::saveDataManager) SaveDataManager::saveDataManager->loadGame();
    Engine::Current().LoadScene(GlobalVariables::home_scene);
}

void GameManager::TriggerActivateFailedScenario() { StartSequence(ActivateFailedScenario()); }

// Notes and reports the failure, opens the failed window, and starts the continue offer a second
// later. The countdown begins in the offer's SetUp, so the wait does not eat into its five
// seconds.
Sequence GameManager::ActivateFailedScenario() {
    if (LifeAlbum* album = LifeAlbum::Live()) album->NoteFailure(GetLevelIndex());
    if (AnalyticsManager* analytics = AnalyticsManager::ActiveAnalytics()) {
        analytics->LogLevelEvent(AnalyticsManager::LevelFailed, GetLevelNumber());
        if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics())
            dna->LevelEvent(deltaDNAEventName::level_fail, GetLevelNumber());
    }
    AssetsManager* assets = LevelAccess::Assets();
    if (assets)
        if (GenericWindowWidget* window = assets->level_failed_window.get()) window->Setup("", "", nullptr);
    Audio::Instance().PlayEffect("level_failed");
    co_await Wait(1.0);
    // Fetched again because the registry may have changed or gone during the wait; the earlier
    // pointer must not be used past it.
    assets = LevelAccess::Assets();
    if (ContinueGameWidget* offer = assets ? assets->continue_game_widget.get() : nullptr)
        offer->SetUp();
    else
        Log::Error("GameManager: no continue offer in this level");
}

int32_t GameManager::GetLevelIndex() const {
    LevelInstanceManager* s = level_instance_manager.get();
    return s ? s->level_index : -1;
}

// Counts from 1, so index 0 gives 1. With no section it is -1, the same as the index, not 0.
int32_t GameManager::GetLevelNumber() const {
    LevelInstanceManager* s = level_instance_manager.get();
    return s ? s->level_index + 1 : -1;
}

// Whole seconds, cut and not rounded: 62.9 gives 62. gameplay_end_time must be set first, as its
// initial 0 would make the result meaningless.
int32_t GameManager::GetGamePlayDuration() const {
    return static_cast<int32_t>(std::trunc(gameplay_end_time - gameplay_start_time));
}

// Without a record the answer is no. DoFtueStuff does not ask this itself, so the check is up to
// its caller.
bool GameManager::CanSendFtueEvents() const {
    SaveData* save = SaveDataManager::Live();
    return save && !save->ftue_flow_handled;
}

void GameManager::DoFtueStuff(int step_id) {
    last_ftue_step_index = step_id;
    const float now = static_cast<float>(Time::time);
    if (DeltaDNAManager* dna = AnalyticsManager::ProductAnalytics())
        dna->FTUEFlowEvent(AnalyticsManager::main_ftue_event, 1, step_id, "question_" + std::to_string(step_id), false,
                           static_cast<int>(std::trunc(now - last_Ftue_event_time)));
    // Moved on even when nothing was sent, so each step is timed from the one before: steps at
    // 12.4 s and 20.1 s report 7 for the second.
    last_Ftue_event_time = now;
}

}  // namespace sprout
