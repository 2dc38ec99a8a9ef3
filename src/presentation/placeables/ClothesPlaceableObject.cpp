/*
 * Chooses a clothing item's art path by age and logs each request.
 */
#include "presentation/placeables/ClothesPlaceableObject.h"

#include "platform/engine/Log.h"

namespace sprout {

const std::string& ClothesPlaceableObject::GetMaterial(int age) const {
    Log::Info("ClothesPlaceableObject: GetMaterial " + std::to_string(age));
    // The limits are inclusive and tested in rising order, so a negative age also falls into the
    // first band.
    if (age <= 4) return material;
    if (age <= 9) return pre_teen_material;
    if (age <= 15) return teen_material;
    return young_adult_material;
}

}  // namespace sprout
