/*
 * Picks one gender's template by age or by item id. The age bounds are tested in ascending order,
 * so 4 gives baby, 5 pre_teen and 16 young_adult, and a negative age gives baby.
 */
#include "presentation/characters/CharacterTemplateData.h"

#include "presentation/placeables/ClothesPlaceableObject.h"

namespace sprout {

CharacterWidget* CharacterTemplateData::GetCharacter(int age) const {
    if (age <= 4) return baby;
    if (age <= 9) return pre_teen;
    if (age <= 15) return teen;
    return young_adult;
}

PlaceableObject* CharacterTemplateData::GetHat(PlaceableObjectID id) const {
    // Empty slots are skipped.
    for (PlaceableObject* hat : hats)
        if (hat && hat->object_id == id) return hat;
    return nullptr;
}

ClothesPlaceableObject* CharacterTemplateData::GetClothes(PlaceableObjectID id) const {
    for (ClothesPlaceableObject* c : clothes)
        if (c && c->object_id == id) return c;
    return nullptr;
}

}  // namespace sprout
