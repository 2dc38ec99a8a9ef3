#pragma once

namespace sprout {

class Engine;
class Scene;

// Builds the gift selection scene "GiftSelection":
//
//   GiftSystems    [GiftSelectionWidget]
//   World          Backdrop, Camera [VirtualCamera],
//                  Multiple / Choice1 / Normal [GiftPlaceableObject], Choice2 / Special [...],
//                  Single / Choice / Special [GiftPlaceableObject]
//   Canvas         Title, Multiple (Choice1Button, Choice2Button, names), Single (CollectButton,
//                  NoThanksButton, name), DebugText
//   CurtainCanvas / LoadingScreen
class GiftSelectionScene {
  public:
    static void Register(Engine& engine);
    static bool Build(Scene& scene);
};

// For the game's registry: the scene and the asset addresses of the gift models.
void RegisterGiftScenes(Engine& engine);

}  // namespace sprout
