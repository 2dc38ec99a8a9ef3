/*
 * Picks the outfit to draw the child in and the art that suits an age. A stored outfit wins;
 * otherwise the clothing shelf's default stands in, without being written to the save.
 */
#include "presentation/characters/WornOutfit.h"

#include <optional>

#include "foundation/SaveData.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "presentation/characters/CharacterRig.h"

namespace sprout {

PlaceableObjectID WornOutfit(const SaveData* save) {
    if (save && save->current_character.outfit != PlaceableObjectID::NONE) return save->current_character.outfit;
    // Read once: the wardrobe's shelves do not change while the game runs.
    static const PlaceableObjectID fallback = [] {
        std::string error;
        const auto skins = PlaceablesDataSetLoader::LoadSkins(&error);
        const PlaceableDefinitionListScriptableObject* shelf =
            skins ? skins->FindShelf(PlaceableObjectCategory::CLOTHING) : nullptr;
        // NONE results when the skins, the shelf or its default is missing, and it then stays the
        // fallback for the run.
        return shelf && shelf->default_placeable ? shelf->default_placeable->object_id : PlaceableObjectID::NONE;
    }();
    return fallback;
}

const std::string& OutfitArtAt(const RigClothes& clothes, int age) {
    // Bounds are inclusive: 4 takes the first art, 5 the pre-teen one, 16 the young adult one.
    if (age <= 4) return clothes.material;
    if (age <= 9) return clothes.pre_teen_material;
    if (age <= 15) return clothes.teen_material;
    return clothes.young_adult_material;
}

}  // namespace sprout
