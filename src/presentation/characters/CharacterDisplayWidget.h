#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace sprout {

class CharacterWidget;
class ParticleEffect;

// The home scene's close-up of the child: a copy of the room's child under `character_holder`.
class CharacterDisplayWidget : public Behaviour<CharacterDisplayWidget> {
  public:
    Object* character_holder = nullptr;
    CharacterWidget* my_character = nullptr;
    glm::vec3 temp_scale{1.f};
    ParticleEffect* clothes_purchased_indication = nullptr;

    void SetUp(CharacterWidget* character_reference);
    // Close-up scale of the age band: 0.77 (0 to 4), 0.79 (5 to 15), 0.5059397 (16 and over).
    static float CloseUpScaleFor(int age);

    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
