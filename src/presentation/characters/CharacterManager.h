#pragma once
#include <string>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"
#include "presentation/characters/CharacterTemplateData.h"

namespace sprout {

// The character templates of both genders. Lives on the boot object beside the global
// services; on waking it builds its templates from content/characters/rig.json as dormant
// children of its own object, so they survive scene loads with it.
class CharacterManager : public Behaviour<CharacterManager> {
  public:
    CharacterTemplateData boy;
    CharacterTemplateData girl;
    // Rig data to build from; empty skips building (templates set up by hand).
    std::string rig_path = "characters/rig.json";

    CharacterWidget* GetCharacter(Gender gender, int age) const;
    PlaceableObject* GetHat(Gender gender, PlaceableObjectID id) const;
    ClothesPlaceableObject* GetClothes(Gender gender, PlaceableObjectID id) const;

    // The global services' manager, or else the most recently woken one.
    static CharacterManager* Current();
    bool Loaded() const { return loaded_; }

    void Awake() override;
    void OnDestroy() override;

    CharacterManager() = default;
    CharacterManager(const CharacterManager&) = delete;  // one per run

  private:
    const CharacterTemplateData& For(Gender gender) const { return gender == Gender::girl ? girl : boy; }
    bool loaded_ = false;
    static CharacterManager* last_awake_;
};

}  // namespace sprout
