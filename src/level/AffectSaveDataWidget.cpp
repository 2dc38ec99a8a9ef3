/*
 * Records whether a lasting change is ready and hands the widget to the level's GameManager;
 * AffectSaveData is an empty hook for subclasses.
 */
#include "level/AffectSaveDataWidget.h"

#include "level/AssetsManager.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "platform/engine/Log.h"

namespace sprout {

void AffectSaveDataWidget::MarkReadyToSave(bool ready) {
    save_me = ready;
    GameManager* game = LevelAccess::Game();
    if (!game) {
        Log::Errorf("AffectSaveDataWidget \"{}\": no level controller to stage it", gameObject()->name());
        return;
    }
    // Also reached with false, save_me being already updated.
    game->SaveMeWhenReady(this);
}

void AffectSaveDataWidget::AffectSaveData() {}

void AffectSaveDataWidget::TEST(PlaceableObjectID) {}

}  // namespace sprout
