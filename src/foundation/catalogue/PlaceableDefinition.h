#pragma once
#include <cstdint>
#include <string>

#include "foundation/Identifiers.h"
#include "foundation/SaveData.h"

namespace sprout {

// One item of the shop's catalogue, as authored in content/catalogues/*.json.
struct PlaceableDefinition {
    PlaceableObjectCategory object_category = PlaceableObjectCategory::NONE;
    PlaceableObjectID object_id = PlaceableObjectID::NONE;
    std::string object_id_string;  // name of object_id; filled by the loader, never read
    std::string sprite;            // art path below content/art
    int32_t price = 0;
    PurchaseMethod purchase_method = PurchaseMethod::coin;
    int32_t unlockable_after_level = 0;  // locked while the child's age is below it; 0 = never
    // Run time only: the shop's last look-up of this item's state.
    ItemStateData itemStateData;
};

}  // namespace sprout
