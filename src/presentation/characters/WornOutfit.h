#pragma once
#include <string>

#include "foundation/Identifiers.h"

namespace sprout {

class SaveData;
struct RigClothes;

// The outfit the child is seen in: the saved one, or before the first visit home has stored the
// wardrobe's default, that default all the same (the home's defaults step saves it).
PlaceableObjectID WornOutfit(const SaveData* save);
// The art of an outfit's layer at an age, by the clothes' age bands (empty when it has none).
const std::string& OutfitArtAt(const RigClothes& clothes, int age);

}  // namespace sprout
