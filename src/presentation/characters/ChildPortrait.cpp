#include "presentation/characters/ChildPortrait.h"

#include "foundation/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/Json.h"
#include "platform/ui/RectTransform.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/ui_kit/UiKitFactory.h"

namespace sprout {
namespace {

std::string Text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

glm::vec2 Pair(const Json& j, const char* key, glm::vec2 otherwise) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return otherwise;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

Object* ChildPortrait::Build(Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, float width,
                             int age, std::string_view face) {
    std::string error;
    auto rig = CharacterRigBuilder::LoadRig(CharacterRigBuilder::kRigFile, &error);
    const SaveData* save = SaveDataManager::Live();
    std::string gender = save ? ToString(KnownOr(save->current_character.gender, Gender::boy)) : "boy";
    if (rig && !rig->contains(gender)) gender = "boy";
    const Json* model = nullptr;
    if (rig && rig->contains(gender) && (*rig)[gender].contains(CharacterRigBuilder::BandOf(age)))
        model = &(*rig)[gender][CharacterRigBuilder::BandOf(age)];
    if (!model || !model->is_object()) {
        Log::Errorf("child portrait: no child model for age {} ({})", age, error.empty() ? "not in the rig" : error);
        return nullptr;
    }
    const glm::vec2 box{width, width * 1.5f};
    Object* portrait = UiKitFactory::UiObject(name, parent, anchor, position, box);
    UiKitFactory::AddImage(portrait, Text(*model, "body"), glm::vec4(1.f));

    const Json faces = model->value("faces", Json::object());
    std::string face_art = Text(faces, std::string(face).c_str());
    if (face_art.empty()) face_art = Text(faces, "neutral");
    Object* face_object = Object::Create("Face", portrait);
    UiKitFactory::RectOf(face_object)->Stretch();
    UiKitFactory::AddImage(face_object, face_art, glm::vec4(1.f));

    // The hair sits with its bottom centre on the head pivot, as a hat does.
    const Json hair = model->value("hair", Json::object());
    const std::string hair_art = Text(hair, "sprite");
    if (!hair_art.empty()) {
        const glm::vec2 model_size = Pair(*model, "size", {2.f, 3.f});
        const glm::vec2 pivot = Pair(*model, "head_pivot", {0.f, model_size.y * 0.8f});
        const float units = box.x / model_size.x;  // pixels of the box per model unit
        const float side = hair.value("size", 1.f) * units;
        Object* hair_object = UiKitFactory::UiObject("Hair", portrait, {0.5f, 0.f},
                                                     {pivot.x * units, pivot.y * units + side * 0.5f}, {side, side});
        UiKitFactory::AddImage(hair_object, hair_art, glm::vec4(1.f));
    }
    return portrait;
}

}  // namespace sprout
