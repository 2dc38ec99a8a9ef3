#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ui_kit/GenericButton.h"
#include "presentation/ui_kit/GenericWindowWidget.h"
#include "presentation/ui_kit/LoadingScreenWidget.h"

namespace sprout {

class ChoicesWidget;
class StatusBarsWidget;
class GameManager;
class StatusImpactParticlesWidget;
class ContinueGameWidget;
class CoinParticleSystem;
class InternalLevelProgressionWidget;
class RateUsWidget;

// The registry of one level scene's shared widgets. Level code reaches the newest level
// scene's registry through LevelAccess::Assets(); it reads as null once that scene is gone.
class AssetsManager : public Behaviour<AssetsManager> {
  public:
    Ref<ChoicesWidget> choices_widget;
    Ref<StatusBarsWidget> status_bars_widget;
    Ref<RectTransform> screen_top_left_corner;
    Ref<RectTransform> screen_center;
    Ref<GameManager> game_manager;
    Ref<StatusImpactParticlesWidget> status_impact_particles_widget;
    Ref<LoadingScreenWidget> loading_screen;
    Ref<Image> section_fade;  // the cover a move from one set to another fades through
    Ref<GenericWindowWidget> loading_screen_message_window;
    Ref<GenericWindowWidget> level_failed_window;
    Ref<ContinueGameWidget> continue_game_widget;
    Ref<Object> coin_count_panel;
    Ref<Label> coin_count_text;
    Ref<CoinParticleSystem> coin_prticle_system;
    Ref<InternalLevelProgressionWidget> internalLevelProgressionWidget;
    Ref<RectTransform> screen_when_banner_is_active;
    Ref<GenericButton> home_button;
    Ref<RateUsWidget> rateUsWidget;

    void Awake() override;
    void ForEachRef(RefVisitor& refs) override;

  private:
    friend class LevelAccess;
    static Ref<AssetsManager> MyAssets;
};

}  // namespace sprout
