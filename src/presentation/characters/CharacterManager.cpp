/*
 * Builds the character templates once on waking, then answers lookups by passing them to the boy's
 * or the girl's data. Loaded() stays false until that build succeeds, so check it before asking
 * for a template.
 */
#include "presentation/characters/CharacterManager.h"

#include "platform/engine/Log.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/global/GlobalSystemsManager.h"

namespace sprout {

CharacterManager* CharacterManager::last_awake_ = nullptr;

CharacterManager* CharacterManager::Current() {
    if (GlobalSystemsManager::globalSystemsManager && GlobalSystemsManager::globalSystemsManager->characterManager)
        return GlobalSystemsManager::globalSystemsManager->characterManager.get();
    return last_awake_;
}

void CharacterManager::Awake() {
    last_awake_ = this;
    // An empty path counts as loaded, so templates set up by hand are used as they are.
    if (rig_path.empty() || loaded_) {
        loaded_ = loaded_ || rig_path.empty();
        return;
    }
    // Templates stay dormant: only their copies wake up and run.
    Object* holder = Object::Create("character_templates", gameObject());
    // Must come before the build, so that nothing created under the holder is active in the
    // hierarchy.
    holder->SetActive(false);
    std::string error;
    loaded_ = CharacterRigBuilder::BuildTemplates(*this, *holder, rig_path, &error);
    if (!loaded_) Log::Error(error);
}

void CharacterManager::OnDestroy() {
    // A manager that woke later keeps its place when an older one is destroyed.
    if (last_awake_ == this) last_awake_ = nullptr;
}

CharacterWidget* CharacterManager::GetCharacter(Gender gender, int age) const { return For(gender).GetCharacter(age); }
PlaceableObject* CharacterManager::GetHat(Gender gender, PlaceableObjectID id) const { return For(gender).GetHat(id); }
ClothesPlaceableObject* CharacterManager::GetClothes(Gender gender, PlaceableObjectID id) const {
    return For(gender).GetClothes(id);
}

}  // namespace sprout
