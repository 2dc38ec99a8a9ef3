/*
 * Applies an item award to the save data: the base class's step and the log line run for every
 * action, but only SAVE_AS_CURRENT goes on to record the item, and without a save manager that
 * last step is skipped.
 */
#include "level/PlaceableObjectAffectSaveDataWidget.h"

#include "foundation/SaveDataManager.h"
#include "platform/engine/Log.h"

namespace sprout {

void PlaceableObjectAffectSaveDataWidget::MarkReadyToSave(bool ready) { AffectSaveDataWidget::MarkReadyToSave(ready); }

void PlaceableObjectAffectSaveDataWidget::AffectSaveData() {
    AffectSaveDataWidget::AffectSaveData();
    Log::Info("PlaceableObjectAffectSaveDataWidget: AffectSaveData :" + ToString(action) + "-" +
              ToString(placeable_definition.object_id));
    if (action != AffectSaveDataPlaceableAction::SAVE_AS_CURRENT) return;
    if (SaveDataManager* m = SaveDataManager::saveDataManager)
        m->save_data.PurchasePlaceable(placeable_definition.object_category, placeable_definition.object_id, true);
}

}  // namespace sprout
