/*
 * Drives a child made of sprite layers: gaze, blinking, expressions with tears, body reactions,
 * and the hat and clothes of the saved child. Start picks the face layer, starts the blink loop
 * and dresses the child from the save; after that Update only feeds the gaze to the face animator,
 * and the rest changes when callers ask. A reaction pairs an expression with a body trigger and
 * ends blinking through allowed_to_blink, which the blink loop reads at each turn. Hats are copied
 * from the character manager's templates, while clothes only lend their art path to the clothes
 * layers.
 */
#include "presentation/characters/CharacterWidget.h"

#include <cmath>

#include "foundation/SaveDataManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/characters/CharacterManager.h"
#include "presentation/effects/ParticleEffect.h"
#include "presentation/placeables/ClothesPlaceableObject.h"

namespace sprout {
namespace {

// The live record's child and age; a widget shown before any save exists uses a new record's.
const SaveData& Save() {
    static const SaveData fresh;
    // Asked on each call, so a widget that began with the fresh record moves to the live one as
    // soon as it exists.
    const SaveData* live = SaveDataManager::Live();
    return live ? *live : fresh;
}

}  // namespace

CharacterWidget::CharacterWidget()
    : look_x(Animator::StringToHash("look_x")),
      look_y(Animator::StringToHash("look_y")),
      clapping_anim(Animator::StringToHash("clapping")),
      crying_anim(Animator::StringToHash("crying")),
      drinking_anim(Animator::StringToHash("drinking")) {}

// Exactly one of the two layers must be set: with both or neither, face_renderer becomes null.
// Start runs this again, so a face_renderer assigned by hand before it is replaced.
void CharacterWidget::ResolveFaceRenderer() {
    if (face_mesh_renderer && !face_skinned_mesh_renderer)
        face_renderer = face_mesh_renderer;
    else if (face_skinned_mesh_renderer && !face_mesh_renderer)
        face_renderer = face_skinned_mesh_renderer;
    else
        face_renderer = nullptr;
}

void CharacterWidget::Start() {
    ResolveFaceRenderer();

    // The state is read only here, so a later switch to no_blinking does not end a running loop.
    // If a reaction came before Start, allowed_to_blink is already false, and the loop's first
    // turn shuts the eyes and ends.
    if (character_state != CharacterState::no_blinking) StartSequence(Blink());
    if (starting_animation_state != AnimationState::none) SetAnimation(starting_animation_state);
    SetUpCharacterClothing();
    has_face = face_animator != nullptr;
}

void CharacterWidget::Update() {
    if (!has_face || !face_animator) return;
    const float t = static_cast<float>(Time::time);
    switch (character_state) {
        case CharacterState::idle:
            face_animator->SetFloat(look_x, look_direction.x);
            face_animator->SetFloat(look_y, look_direction.y);
            break;
        case CharacterState::look_for_target:
            if (look_at_target) {
                glm::vec3 d = look_at_target->WorldPosition() - object().WorldPosition();
                // A target at the child's own position gives length 0, which cannot be normalized,
                // so the last direction is kept.
                if (glm::length(d) > 0.f) look_direction = glm::normalize(d);
            }
            // x is mirrored here but not in idle: an offset of (3, 0, 4) normalizes to (0.6, 0,
            // 0.8) and gives look_x -0.6 and look_y 0.
            face_animator->SetFloat(look_x, -look_direction.x);
            face_animator->SetFloat(look_y, look_direction.y);
            break;
        case CharacterState::look_side_to_side:
            // A full sweep there and back takes 4 pi, about 12.6, of Time::time; look_y keeps its
            // last value.
            face_animator->SetFloat(look_x, std::sin(0.5f * t));
            break;
        case CharacterState::look_around:
            face_animator->SetFloat(look_x, std::sin(0.5f * t));
            face_animator->SetFloat(look_y, std::cos(0.5f * t));
            break;
        case CharacterState::no_blinking:
            break;
    }
}

// Each turn shuts the eyes for 0.1, then opens them for a random entry of blink_times, so with the
// defaults a turn lasts 0.6 to 2.1. A false flag ends the loop for good: setting it back to true
// later does not restart blinking.
Sequence CharacterWidget::Blink() {
    for (;;) {
        const bool allowed = allowed_to_blink;
        SetEyesState(false);
        if (!allowed) co_return;  // a reaction keeps the eyes shut
        co_await Wait(0.1);
        SetEyesState(true);
        co_await Wait(blink_times[static_cast<size_t>(Random::LooksRange(0, static_cast<int>(blink_times.size())))]);
    }
}

void CharacterWidget::SetEyesState(bool open) {
    for (Object* eye : eyes)
        if (eye) eye->SetActive(open);
}

// Each known name sets the face and the tears together, so tears from an earlier expression do not
// run on under a dry face. An unknown name leaves both as they were.
void CharacterWidget::SetExpression(std::string_view expression) {
    // A section's staging sets the face in the frame it starts, before this widget's Start:
    // find the face now, or the tears would run down the face it had.
    if (!face_renderer) ResolveFaceRenderer();
    FAIL_IF_UNWIRED(face_renderer);
    if (expression == "happy") {
        face_renderer->sprite = happy_face;
        PlayTears(false);
    } else if (expression == "sad") {
        face_renderer->sprite = sad_face;
        PlayTears(false);
    } else if (expression == "crying") {
        face_renderer->sprite = sad_face;
        PlayTears(true);
    } else if (expression == "bawling") {
        face_renderer->sprite = bawling_face;
        PlayTears(true);
    } else if (expression == "surprized" || expression == "worried" || expression == "proud") {
        // Tears belong to the sad and crying faces only.
        face_renderer->sprite = expression == "proud"     ? proud_face
                                : expression == "worried" ? worried_face
                                                          : surprized_face;
        PlayTears(false);
    }
}

void CharacterWidget::Wear(Object& prop) {
    if (!face_renderer) ResolveFaceRenderer();
    FAIL_IF_UNWIRED(face_renderer);
    constexpr int kWornOrder = 15;  // over the face and its lids, with the hair
    prop.SetParent(face_renderer->gameObject());
    prop.transform.local_position = glm::vec3(0.f);
    prop.transform.local_scale = glm::vec3(1.f);
    if (auto* picture = prop.GetComponent<SpriteRenderer>()) {
        // Sharing the face's size and pivot, at zero offset and scale 1, makes a picture drawn on
        // the same canvas line up with the face.
        picture->size = face_renderer->size;
        picture->pivot = face_renderer->pivot;
        picture->sorting_order = kWornOrder;
    }
    prop.SetActive(true);
}

void CharacterWidget::Hold(Object& prop) {
    constexpr int kHeldOrder = 16;  // in front of the body, the clothes, the face and the hair
    // Without a hand the prop goes to the parent of the mesh face layer, and without that layer to
    // the widget's own object; the skinned face layer is not considered.
    Object* holder = hand ? hand : face_mesh_renderer ? face_mesh_renderer->gameObject()->parent() : gameObject();
    prop.SetParent(holder);
    prop.transform.local_position = glm::vec3(0.f);
    prop.transform.local_scale = glm::vec3(1.f);
    if (auto* picture = prop.GetComponent<SpriteRenderer>()) {
        picture->pivot = {0.5f, 0.5f};
        picture->sorting_order = kHeldOrder;
    }
    prop.SetActive(true);
}

void CharacterWidget::PlayTears(bool play) {
    for (ParticleEffect* tears : tears_particle_systems) {
        if (!tears) continue;
        // A dormant effect is woken before it plays; stopping it leaves its object active.
        if (play && !tears->object().activeInHierarchy()) tears->object().SetActive(true);
        if (play)
            tears->Play();
        else
            tears->Stop();
    }
}

void CharacterWidget::SetAnimation(AnimationState anim_state) {
    FAIL_IF_UNWIRED(my_animator);
    switch (anim_state) {
        case AnimationState::crying:
            my_animator->SetTrigger(crying_anim);
            break;
        case AnimationState::clapping:
            my_animator->SetTrigger(clapping_anim);
            break;
        case AnimationState::drinking:
            my_animator->SetTrigger(drinking_anim);
            break;
        default:
            break;
    }
}

void CharacterWidget::SetReaction(std::string_view reaction) {
    if (reaction == "crying_eyes_closed") {
        SetExpression("crying");
        SetAnimation(AnimationState::crying);
    } else if (reaction == "happy") {
        SetExpression("happy");
        SetAnimation(AnimationState::clapping);
    } else {
        // An unknown reaction leaves before the eyes are shut, so blinking goes on.
        return;
    }
    // Makes the blink loop end with the eyes shut at its next turn; otherwise it would keep
    // opening them during the reaction. Nothing in this class sets the flag back to true.
    allowed_to_blink = false;
    SetEyesState(false);
}

void CharacterWidget::SetUpCharacterClothing() {
    const CharacterSaveData& child = Save().current_character;
    if (setup_hat) SetHat(child.hat);
    if (setup_clothing) SetClothing(child.outfit);
}

void CharacterWidget::SetHat(PlaceableObjectID id) {
    // The old copy goes first, so a missing manager or an id without a template leaves the child
    // bareheaded with its hair showing.
    if (current_hat) {
        Object::Destroy(&current_hat->object());
        current_hat = nullptr;
    }
    CharacterManager* manager = CharacterManager::Current();
    PlaceableObject* hat = manager ? manager->GetHat(Save().current_character.gender, id) : nullptr;
    if (!hat) {
        ActivateHair(true);
        return;
    }
    Object* instance = Object::Instantiate(hat->object(), head_pivot_transform ? head_pivot_transform : gameObject());
    instance->transform.local_position = glm::vec3(0.f);
    instance->transform.local_euler = glm::vec3(0.f);
    instance->transform.local_scale = GetHatScale();
    instance->SetActive(true);  // templates are kept dormant
    current_hat = instance->GetComponent<PlaceableObject>();
    // The default hair stays visible under the fez and is hidden by every other hat.
    ActivateHair(id == PlaceableObjectID::HAT_FEZ);
}

float CharacterWidget::HatScaleFor(int age) {
    if (age <= 4) return 3.0f;
    if (age <= 15) return 0.86f;
    return 0.9164701f;
}

glm::vec3 CharacterWidget::GetHatScale() {
    // The level index serves as the age: index 7 gives a scale of 0.86 on all three axes.
    temp_hat_scale = glm::vec3(HatScaleFor(Save().current_level_index));
    return temp_hat_scale;
}

void CharacterWidget::SetClothing(PlaceableObjectID id) {
    CharacterManager* manager = CharacterManager::Current();
    // This is the shared template itself, not a copy as with hats, so it must not be destroyed
    // through this widget.
    current_clothes = manager ? manager->GetClothes(Save().current_character.gender, id) : nullptr;
    // With no template, or no art for the age, the layers keep the picture they already show.
    if (!current_clothes) return;
    temp_clothes_material = current_clothes->GetMaterial(Save().current_level_index);
    if (temp_clothes_material.empty()) return;
    // A clothes layer without a picture is kept switched off, so switch it on with one.
    for (SpriteRenderer* r : {body_skinned_mesh_renderer, pampers_skinned_mesh_renderer}) {
        if (!r) continue;
        r->sprite = temp_clothes_material;
        r->SetEnabled(true);
    }
}

void CharacterWidget::ActivateHair(bool activate) {
    if (default_hair) default_hair->SetActive(activate);
}

void CharacterWidget::SetProperty(PlaceableObjectCategory category, PlaceableObjectID id) {
    if (category == PlaceableObjectCategory::CLOTHING)
        SetClothing(id);
    else if (category == PlaceableObjectCategory::HAT)
        SetHat(id);
}

void CharacterWidget::ForEachRef(RefVisitor& refs) {
    // A pointer member added to the class reaches the visitor only if it is listed here.
    refs(my_animator, face_animator, eyes, look_at_target, head_pivot_transform, hand, body_skinned_mesh_renderer,
         pampers_skinned_mesh_renderer, face_skinned_mesh_renderer, face_mesh_renderer, face_renderer,
         tears_particle_systems, default_hair, current_hat);
    // current_clothes is a template held by the character manager, not part of this tree.
}

}  // namespace sprout
