/*
 * Searches a catalogue and gives the player its default items. SaveAllDefaults works at most once
 * per first-shelf category until `defaults_setup` is emptied; it changes the record first and
 * writes it once at the end.
 */
#include "foundation/catalogue/PlaceablesDataSet.h"

#include <algorithm>

#include "foundation/SaveData.h"
#include "foundation/SaveDataManager.h"
#include "platform/engine/Log.h"

namespace sprout {

std::vector<PlaceableObjectCategory> PlaceablesDataSet::defaults_setup;

// The first shelf's category stands for the whole set, so two sets that begin with the same
// category count as one.
bool PlaceablesDataSet::IsDefaultsSetUp() const {
    if (placeables_list.empty()) return false;
    return std::find(defaults_setup.begin(), defaults_setup.end(), placeables_list.front().category) !=
           defaults_setup.end();
}

void PlaceablesDataSet::SaveAllDefaults() {
    SaveDataManager* manager = SaveDataManager::saveDataManager;
    if (!manager) {
        Log::Error("SaveAllDefaults: no save manager");
        return;
    }
    SaveAllDefaults(manager->save_data, [manager] { manager->saveGame(); });
}

void PlaceablesDataSet::SaveAllDefaults(SaveData& save, const std::function<void()>& write) {
    // The loader refuses empty catalogues; an empty one made in code has nothing to set up.
    if (placeables_list.empty()) {
        Log::Error("SaveAllDefaults: the data set has no shelf");
        return;
    }
    if (IsDefaultsSetUp()) return;
    defaults_setup.push_back(placeables_list.front().category);

    for (const auto& shelf : placeables_list) {
        if (!shelf.default_placeable) continue;
        const PlaceableDefinition& def = *shelf.default_placeable;
        // The check looks under the item's category and the purchase stores under the shelf's. The
        // loader guarantees they are equal; a set built in code must keep to that too.
        if (!save.GetPlaceableSaveState(def.object_category, def.object_id).purchased) {
            save.PurchasePlaceable(shelf.category, def.object_id, false);
            Log::Info("PlaceablesDataSet: SaveDefault" + ToString(def.object_category) + " - " +
                      ToString(def.object_id));
        }
        // Only fills a gap: an item the player has already activated stays active.
        if (!save.GetActivePlaceable(def.object_category)) save.SetActivePlaceable(def.object_category, def.object_id);
    }
    // Runs even when every default was already owned and active; an empty function is skipped.
    if (write) write();
}

const PlaceableDefinitionListScriptableObject* PlaceablesDataSet::FindShelf(PlaceableObjectCategory c) const {
    for (const auto& shelf : placeables_list)
        if (shelf.category == c) return &shelf;
    return nullptr;
}

// Null entries are passed over. The result shares ownership with the shelf, so changes to it show
// in the catalogue.
std::shared_ptr<PlaceableDefinition> PlaceablesDataSet::FindDefinition(PlaceableObjectID id) const {
    for (const auto& shelf : placeables_list)
        for (const auto& def : shelf.placeables)
            if (def && def->object_id == id) return def;
    return nullptr;
}

}  // namespace sprout
