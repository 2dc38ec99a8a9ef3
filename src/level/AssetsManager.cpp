/*
 * Publishes the level scene's widget registry through the static MyAssets and shows its references
 * to the engine's visitor.
 */
#include "level/AssetsManager.h"

#include "level/ChoicesWidget.h"
#include "level/ContinueGameWidget.h"
#include "level/GameManager.h"
#include "level/InternalLevelProgressionWidget.h"
#include "level/complete/RateUsWidget.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/meters/StatusBarsWidget.h"
#include "presentation/meters/StatusImpactParticlesWidget.h"

namespace sprout {

Ref<AssetsManager> AssetsManager::MyAssets;

// The latest registry to wake replaces the one before, so two loaded level scenes do not share it.
void AssetsManager::Awake() { MyAssets = this; }

// Covers each Ref field; a new one belongs here too.
void AssetsManager::ForEachRef(RefVisitor& refs) {
    refs(choices_widget, status_bars_widget, screen_top_left_corner, screen_center, game_manager,
         status_impact_particles_widget, loading_screen, loading_screen_message_window, level_failed_window,
         continue_game_widget, coin_count_panel, coin_count_text, coin_prticle_system, internalLevelProgressionWidget,
         screen_when_banner_is_active, home_button, rateUsWidget, section_fade);
}

}  // namespace sprout
