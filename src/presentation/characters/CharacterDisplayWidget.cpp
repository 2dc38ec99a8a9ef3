/*
 * Makes the close-up by instantiating the given child under the holder, resetting its place, then
 * scaling it by the saved age; the reference visitor is handed the pointers this leaves behind.
 */
#include "presentation/characters/CharacterDisplayWidget.h"

#include "foundation/SaveDataManager.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/effects/ParticleEffect.h"

namespace sprout {

float CharacterDisplayWidget::CloseUpScaleFor(int age) {
    if (age <= 4) return 0.77f;
    if (age <= 15) return 0.79f;
    return 0.5059397f;
}

void CharacterDisplayWidget::SetUp(CharacterWidget* character_reference) {
    if (!character_reference) return;
    // Without a holder the copy hangs under this widget's own object.
    Object* holder = character_holder ? character_holder : gameObject();
    Object* copy = Object::Instantiate(character_reference->object(), holder);
    my_character = copy->GetComponent<CharacterWidget>();
    copy->transform.local_position = glm::vec3(0.f);
    copy->transform.local_euler = glm::vec3(0.f);
    copy->SetActive(false);
    copy->SetActive(true);
    // With no save live the age is 0, giving the 0.77 scale.
    const int age = SaveDataManager::Live() ? SaveDataManager::Live()->current_level_index : 0;
    temp_scale = glm::vec3(CloseUpScaleFor(age));
    copy->transform.local_scale = temp_scale;
}

void CharacterDisplayWidget::ForEachRef(RefVisitor& refs) {
    refs(character_holder, my_character, clothes_purchased_indication);
}

}  // namespace sprout
