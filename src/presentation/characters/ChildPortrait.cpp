/*
 * Builds a still picture of the child from UI images, using the same rig data as the world model.
 * The save supplies the gender and outfit, while the caller chooses the age and face. Body,
 * clothes and face each fill the whole box, so they line up as long as their art shares one
 * canvas; only the hair is placed by calculation.
 */
#include "presentation/characters/ChildPortrait.h"

#include "foundation/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/characters/WornOutfit.h"
#include "presentation/ui_kit/UiKitFactory.h"

namespace sprout {
Object* ChildPortrait::Build(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float width,
                             int age, std::string_view face) {
    std::string error;
    auto rig = CharacterRigBuilder::LoadRig(CharacterRigBuilder::kRigFile, &error);
    const SaveData* save = SaveDataManager::Live();
    std::string gender = save ? ToString(KnownOr(save->current_character.gender, Gender::boy)) : "boy";
    if (rig && !rig->OfGender(gender)) gender = "boy";
    // block and model point into the rig, so the shared pointer must be held until the portrait is
    // finished.
    const RigGender* block = rig ? rig->OfGender(gender) : nullptr;
    const ChildModel* model = block ? block->Band(CharacterRigBuilder::BandOf(age)) : nullptr;
    if (!model) {
        // An empty error means the rig was read but has no model for this gender and age band.
        Log::Errorf("child portrait: no child model for age {} ({})", age, error.empty() ? "not in the rig" : error);
        return nullptr;
    }
    const glm::vec2 box{width, width * 1.5f};
    Object* portrait = UiKitFactory::UiObject(name, parent, anchor, position, box);
    UiKitFactory::AddImage(portrait, model->body, glm::vec4(1.f));
    // Dressed as on the set: the outfit's layer for the age over the body.
    const PlaceableObjectID outfit = WornOutfit(save);
    for (const RigClothes& clothes : block->clothes)
        if (clothes.object_id == outfit && !OutfitArtAt(clothes, age).empty()) {
            Object* layer = Object::Create("Clothes", portrait);
            UiKitFactory::RectOf(layer)->Stretch();
            UiKitFactory::AddImage(layer, OutfitArtAt(clothes, age), glm::vec4(1.f));
        }

    Object* face_object = Object::Create("Face", portrait);
    UiKitFactory::RectOf(face_object)->Stretch();
    UiKitFactory::AddImage(face_object, model->faces.Named(face), glm::vec4(1.f));

    // The hair sits with its bottom centre on the head pivot, as a hat does.
    if (model->hair && !model->hair->sprite.empty()) {
        const std::string& hair_art = model->hair->sprite;
        const glm::vec2 model_size = model->size;
        const glm::vec2 pivot = model->head_pivot;
        // Turns rig units into box pixels: a box 200 wide over a model 2 wide gives 100, so hair
        // of size 1 is 100 pixels square. A pivot at height 2.4 then puts its centre at 240 + 50 =
        // 290 above the bottom edge.
        const float units = box.x / model_size.x;  // pixels of the box per model unit
        const float side = model->hair->size * units;
        Object* hair_object = UiKitFactory::UiObject("Hair", portrait, {0.5f, 0.f},
                                                     {pivot.x * units, pivot.y * units + side * 0.5f}, {side, side});
        UiKitFactory::AddImage(hair_object, hair_art, glm::vec4(1.f));
    }
    return portrait;
}

}  // namespace sprout
