#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TimelinePlayer.h"
#include "platform/engine/VirtualCamera.h"
#include "services/AdResult.h"

namespace sprout {

class ChoicesData;
class CharacterWidget;
class MotherWidget;
class LevelCameraBrain;
class LevelCompleteManager;
struct Reaction_SO;

// The room surfaces of a section, kept for authoring; nothing reads them while playing.
struct GenericRoomWidget {
    std::vector<std::string> walls;
    std::vector<std::string> floors;
};

// One staged section of a level: its cameras, the child and the mother, its question and the
// staging that asks it. Exactly one section is active; each hands over to the next with a
// camera transition, or ends the level.
class LevelInstanceManager : public Behaviour<LevelInstanceManager> {
  public:
    static constexpr float kSettledBlend = 0.5f;
    static constexpr double kTransitionLead = 0.1;
    // A move to the next section fades out and in, each over this share of its transition
    // time, and never quicker than kShortestFade.
    static constexpr double kFadeShare = 0.3;
    static constexpr double kShortestFade = 0.2;

    int32_t internal_level_index = -1;
    int32_t level_index = -1;
    std::vector<int32_t> question_ids;
    std::vector<Ref<ChoicesData>> questions;
    Ref<LevelCameraBrain> main_camera;
    Ref<LevelCameraBrain> main_cinema_machine_brain;
    Ref<MotherWidget> mother_widget;
    Ref<CharacterWidget> main_character;
    Ref<TimelinePlayer> main_timeline;
    Ref<VirtualCamera> default_virtual_camera;
    Ref<VirtualCamera> mother_virtual_camera;
    Ref<VirtualCamera> question_virtual_camera;  // framed for the space the question card leaves
    Ref<VirtualCamera> police_virtual_camera;
    Ref<VirtualCamera> police_point_virtual_camera;
    Ref<ChoicesData> choices_data;
    Ref<LevelInstanceManager> next_level_section;
    Ref<TimelinePlayer> activate_level_events;  // the section's staging, played on activation
    bool activate_status_widget = false;
    bool activate_home_button = true;
    float transition_time_between_level_instances = 1.5f;
    Ref<LevelCompleteManager> my_level_complete_manager;
    GenericRoomWidget genericRoomWidget;

    int32_t SetInternalLevelIndexs();
    void ContinueFromQuestion(int question_id);
    void InstantSwitchLevelInstance(LevelInstanceManager* instance);
    bool ContainsQuestion(int question_id) const;
    Sequence ActuallyLoadNextScene();
    void LoadJailScene();
    void SetUpLevelSection();
    void ActivateLevelSection();
    void TriggerGotoNextLevelSection();
    void TestThenTriggerGotoNextLevelSection();
    void PlayInterstitialAdCallback(AdResult response);
    void ActuallyTriggerGotoNextLevelSection();
    Sequence GotoNextLevelSection();
    Sequence GotoSectionComplete();
    void SetReactionOfMainCharacter(const Reaction_SO& reaction);
    void GetContainedQuestions();

    void Start() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    void OpenLevelComplete(bool all_stats_100);
};

}  // namespace sprout
