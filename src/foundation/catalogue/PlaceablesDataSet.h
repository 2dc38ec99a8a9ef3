#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "foundation/Identifiers.h"
#include "foundation/catalogue/PlaceableDefinitionListScriptableObject.h"

namespace sprout {

class SaveData;

// A catalogue (room decorations or character skins): shelves in tab order.
class PlaceablesDataSet {
  public:
    PlaceablesDataSetCategory category = PlaceablesDataSetCategory::decoration;
    // Shared by every data set: the first-shelf categories of the data sets whose defaults step
    // has run in this application run. The global services empty it at start.
    static std::vector<PlaceableObjectCategory> defaults_setup;
    std::vector<PlaceableDefinitionListScriptableObject> placeables_list;  // at least one shelf

    bool IsDefaultsSetUp() const;
    // Owns and activates every shelf's default item once per application run, then writes the
    // save file. Uses the live record of SaveDataManager.
    void SaveAllDefaults();
    // The same on a given record; `write` is called once when the step runs.
    void SaveAllDefaults(SaveData& save, const std::function<void()>& write);

    // The shelf of `category`, or nullptr.
    const PlaceableDefinitionListScriptableObject* FindShelf(PlaceableObjectCategory category) const;
    // The definition with this id on any shelf, or nullptr.
    std::shared_ptr<PlaceableDefinition> FindDefinition(PlaceableObjectID id) const;
};

}  // namespace sprout
