#pragma once

namespace sprout {

class AssetsManager;
class ContinueGameWidget;
class LevelCompleteManager;
class Object;
struct LevelLayout;

// Builds a level's way out into its canvas and registers it with the level's registry:
//
//   <canvas>
//     ContinueOffer [ContinueGameWidget] / Window (ring, seconds, coins, video, no thanks)
//     LevelComplete [GenericWindowWidget, LevelCompleteManager]   hidden until the end
//       Panel / Title, Age, AgeBar, Confetti, Reward, ClaimButton, Multiplier, Next, Replay
//     (the coin counter is moved over the windows)
//     CoinFlight [CoinParticleSystem]
//   RateUsCanvas (above the curtain) / RateUs [RateUsWidget]
//
// Call it after the coin counter exists and before the curtain is made. Where each part stands
// comes from the level's layout (content/ui/level_layout.json).
struct LevelEndUi {
    ContinueGameWidget* continue_offer = nullptr;
    LevelCompleteManager* complete = nullptr;

    static LevelEndUi Build(Object* canvas, AssetsManager& assets, const LevelLayout& layout);
};

}  // namespace sprout
