/*
 * Applies a wallpaper award: the base class's step runs for every action, while the room record
 * changes only for SAVE_AS_CURRENT and only when a save manager exists.
 */
#include "level/WallPaperAffectSaveDataWidget.h"

#include "foundation/SaveDataManager.h"

namespace sprout {

void WallPaperAffectSaveDataWidget::MarkReadyToSave(bool ready) { AffectSaveDataWidget::MarkReadyToSave(ready); }

void WallPaperAffectSaveDataWidget::AffectSaveData() {
    AffectSaveDataWidget::AffectSaveData();
    if (action != AffectSaveDataAction::SAVE_AS_CURRENT) return;
    if (SaveDataManager* m = SaveDataManager::saveDataManager)
        m->save_data.current_room.wallpaper_type = wallpaper_type;
}

}  // namespace sprout
