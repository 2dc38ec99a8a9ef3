#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace sprout {

class Engine;
class GlobalSystemsManager;
class Scene;

// The boot scene "_index":
//   GlobalSystems   [GlobalSystemsManager, GlobalServices, AnalyticsManager, DeltaDNAManager,
//                    FirebaseManager, AdjustManager, MaxABTestingManager, AdsManager, BootSequence]
//                    -- survives every load
//     GlobalCanvas  [Canvas, above the scenes' own]
//       ErrorWindow (DisplayError's window)
//     ConsentCanvas / ConsentFlow [GDPRManager]: the consent pages and the reopen control
//     DebugCanvas / DebugPanel [MainDebugManager]: inactive until the options menu's ten taps
//     AdOverlay     [Canvas above everything, AdOverlayWidget]: the simulated network's ads
//   BootCanvas      [Canvas]
//     Background, Title, PrivacyPolicyWindow (Read / Accept), LoadingScreen (the boot curtain)
class BootScene {
  public:
    static constexpr const char* kName = "_index";

    static void Register(Engine& engine);
    static bool Build(Scene& scene);

    // The step of the start-up that waits for the ad service (and, through it, the consent
    // flow) before the game leaves the boot scene: installs the configured ad network and
    // starts the ads controller, whose set-up ends in ContinueToGamePlay.
    static void StartAdsThenContinue(GlobalSystemsManager& manager);

    // `--save <file>`: makes that file the player's save before the first frame (an encrypted
    // save or its plain JSON), so the normal boot loads it. False, with the reason, when the
    // file is unusable; the player's own save is then left as it was.
    static bool UseSaveFile(const std::string& path, std::string* error = nullptr);
};

// Runs the boot's wait for the ad service once, before the boot scene's first frame.
class BootSequence : public Behaviour<BootSequence> {
  public:
    void Start() override;
};

}  // namespace sprout
