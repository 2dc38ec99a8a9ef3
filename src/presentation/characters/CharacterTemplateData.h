#pragma once
#include <vector>

#include "foundation/Identifiers.h"

namespace sprout {

class CharacterWidget;
class PlaceableObject;
class ClothesPlaceableObject;

// One gender's character models per age band and its hat and clothes templates. The models
// and items are dormant template objects that callers copy with Object::Instantiate.
struct CharacterTemplateData {
    CharacterWidget* baby = nullptr;         // ages 0 to 4
    CharacterWidget* pre_teen = nullptr;     // 5 to 9
    CharacterWidget* teen = nullptr;         // 10 to 15
    CharacterWidget* young_adult = nullptr;  // 16 and over
    std::vector<PlaceableObject*> hats;
    std::vector<ClothesPlaceableObject*> clothes;

    CharacterWidget* GetCharacter(int age) const;
    // The first entry with this id, or nullptr.
    PlaceableObject* GetHat(PlaceableObjectID id) const;
    ClothesPlaceableObject* GetClothes(PlaceableObjectID id) const;
};

}  // namespace sprout
