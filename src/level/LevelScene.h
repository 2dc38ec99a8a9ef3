#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace sprout {

class Engine;
class Scene;
struct LevelContent;

// Builds the level scenes "level_N" from the authored level data:
//
//   LevelSystems   [AssetsManager, GameManager, LevelBuilderManager]
//   World
//     Section_<i>  [LevelInstanceManager]         only the first starts shown
//       Stage, Camera [LevelCameraBrain] / <camera name> [VirtualCamera], Props/<name>,
//       Child, Mother (+ MotherOffScreen, MotherOnScreen), SaveWidgets/<name>,
//       Question [ChoicesData] / Answer<k>Events [TimelinePlayer],
//       Staging [TimelinePlayer, CommonEventsTrigger, LevelEventRunner], PoliceShout
//     LevelComplete [LevelCompleteManager]
//     ImpactIndicators (the hidden template of the impact indicators)
//   Canvas
//     StatusBars, CoinPanel/CoinText, HomeButton, Progress/AgeText + Line/Fill,
//     QuestionPanel [ChoicesWidget] / Panel / QuestionText, Answers / Answer0..Answer3,
//     LevelFailedWindow, ContinueOffer
//   CurtainCanvas / LoadingScreen
class LevelScene {
  public:
    // World units between the sections' stages: the width of a backdrop, so the sets join.
    static constexpr float kSectionSpacing = 6.4f;
    static constexpr float kPropSize = 1.5f;      // world units of a 512 x 512 prop picture at scale 1
    static constexpr float kStageHeight = 11.4f;  // a 1080 x 1920 backdrop, in world units
    // Every backdrop's floor runs through this height of its 1920-unit canvas; the stage is
    // placed so the characters' feet (world y 0) stand there.
    static constexpr float kFeetOnBackdrop = 1430.f;
    static constexpr float kStageCentreY = kStageHeight * (kFeetOnBackdrop / 1920.f - 0.5f);

    // Registers the builder for every "level_N".
    static void Register(Engine& engine);
    static bool Build(Scene& scene);
    static bool BuildLevel(int32_t level_index);

    // The level data the scenes are built from: loaded and checked once from the content
    // folder, unless a caller (tests, tools) hands in its own. Null with the reasons in
    // `error` when the authored files have problems.
    static std::shared_ptr<const LevelContent> Content(std::string* error = nullptr);
    static void UseContent(std::shared_ptr<const LevelContent> content);  // null: the content folder again

    // The level index in a scene name "level_N", or -1.
    static int32_t LevelIndexOfScene(const std::string& name);
};

// For the game's registry: one call registers every level scene.
void RegisterLevelScenes(Engine& engine);

}  // namespace sprout
