#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/SaveData.h"
#include "level/content/QuestionData.h"
#include "platform/engine/Component.h"
#include "services/AdResult.h"

namespace sprout {

class LevelInstanceManager;
class AffectSaveDataWidget;

// One play of one level: the child's live meters, the pass/fail tests, the failure sequence,
// the active section, first-play analytics and the level's staged save-affecting widgets.
// Nothing here reaches the save file before the level completes (SaveGameProgress).
class GameManager : public Behaviour<GameManager> {
  public:
    Ref<LevelInstanceManager> level_instance_manager;
    CharacterSaveData active_character_save_data;
    std::optional<CharacterSaveData> OLD_active_character_save_data;
    int32_t level_sections_count = 0;
    float gameplay_start_time = 0.f;
    float gameplay_end_time = 0.f;
    bool first_level_instance_attached = false;
    std::vector<Ref<AffectSaveDataWidget>> TEMP_AFFECT_SAVE_DATA_WIDGETS;
    float last_Ftue_event_time = 0.f;
    int32_t last_ftue_step_index = 0;

    void IncrementCoinCount(int amount);
    // Shows the record's coins on the counter; `count_up` runs the number up to them.
    void UpdateCoinCountUI(bool count_up = false);
    void AttachLevelInstanceManager(LevelInstanceManager* m_levelInstanceManager);
    void UpdateHealthValues(const ChoiceData& data);
    bool DidAnyStatusReachZero() const;
    bool DidAllStatusReachOneHundred() const;
    // The meter rules on any record (the balance tool plays levels with them): an answer moves
    // each meter by its impact within 0..100; a meter at 0 fails, all three at 100 complete.
    static void ApplyImpacts(CharacterSaveData& c, const ChoiceData& data);
    static bool AnyStatusAtZero(const CharacterSaveData& c);
    static bool AllStatusAtOneHundred(const CharacterSaveData& c);
    void SaveMeWhenReady(AffectSaveDataWidget* widget);
    void TransferTempAffectWidgetsToGlobal();
    void SaveGameProgress();
    void ResartLevel(bool activated);
    void ForceLevelCompleteButtonPressed();
    void HomeButtonPressed();
    void GoToHomeScreenCallback(AdResult index);
    void BackToHomeScene(bool activated);
    void TriggerActivateFailedScenario();
    Sequence ActivateFailedScenario();
    int32_t GetLevelIndex() const;
    int32_t GetLevelNumber() const;
    int32_t GetGamePlayDuration() const;
    void DoFtueStuff(int step_id);
    bool CanSendFtueEvents() const;

    // False when the scene was created without the global services and is being replaced.
    bool Booted() const { return booted_; }

    void Awake() override;
    void Start() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void OpenLoadingScreen(void (GameManager::*then)(bool));
    bool booted_ = false;
    bool fresh_try_ = false;  // not a continue: the year's answers start afresh
};

}  // namespace sprout
