#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Identifiers.h"
#include "platform/engine/Component.h"

namespace sprout {

class Animator;
class SpriteRenderer;
class ParticleEffect;
class PlaceableObject;
class ClothesPlaceableObject;

// The animated child: face (expression pictures, blinking, tears), gaze, body reactions, hat
// and clothes. In this flat game the "renderers" are sprite layers of the rig and a
// "material" is the art path a layer shows.
class CharacterWidget : public Behaviour<CharacterWidget> {
  public:
    glm::vec3 look_direction{0.f};
    Animator* my_animator = nullptr;    // body: triggers "crying", "clapping", "drinking"
    Animator* face_animator = nullptr;  // face: floats "look_x", "look_y"; optional
    std::vector<Object*> eyes;          // empty, or the open left and right eye
    int32_t look_x = 0;
    int32_t look_y = 0;
    CharacterState character_state = CharacterState::idle;
    AnimationState starting_animation_state = AnimationState::none;
    Object* look_at_target = nullptr;
    Object* head_pivot_transform = nullptr;
    Object* hand = nullptr;  // on the body: where a held thing's grip goes (the body's root without one)
    SpriteRenderer* body_skinned_mesh_renderer = nullptr;     // the clothes layer over the body
    SpriteRenderer* pampers_skinned_mesh_renderer = nullptr;  // optional second clothes layer
    SpriteRenderer* face_skinned_mesh_renderer = nullptr;
    SpriteRenderer* face_mesh_renderer = nullptr;
    SpriteRenderer* face_renderer = nullptr;
    std::string happy_face;
    std::string sad_face;
    std::string bawling_face;
    std::string surprized_face;  // these three fall back to the neutral face
    std::string worried_face;
    std::string proud_face;
    std::vector<ParticleEffect*> tears_particle_systems;
    Object* default_hair = nullptr;
    bool setup_hat = true;
    bool setup_clothing = true;
    bool has_face = false;
    std::array<float, 4> blink_times{0.5f, 1.0f, 1.5f, 2.0f};
    bool allowed_to_blink = true;
    int32_t clapping_anim = 0;
    int32_t crying_anim = 0;
    int32_t drinking_anim = 0;
    ClothesPlaceableObject* current_clothes = nullptr;
    PlaceableObject* current_hat = nullptr;
    glm::vec3 temp_hat_scale{1.f};
    std::string temp_clothes_material;

    CharacterWidget();

    void SetReaction(std::string_view reaction);
    void SetExpression(std::string_view expression);
    // Picks the face layer to draw expressions on (the mesh or the skinned mesh renderer).
    void ResolveFaceRenderer();
    void SetAnimation(AnimationState anim_state);
    void PlayTears(bool play);
    // Puts on a picture drawn over the face on the character's own canvas (glasses): `prop`
    // moves onto the face, so it follows the head's looks and bobs, and shows.
    void Wear(Object& prop);
    // Takes `prop` in the hand: it moves onto the body with its grip (its picture's centre) in
    // the hand and is drawn in front of the body, so it bobs and sways with the child. Its
    // picture's size is in the body's units.
    void Hold(Object& prop);
    void SetEyesState(bool open);
    Sequence Blink();
    void SetUpCharacterClothing();
    void SetHat(PlaceableObjectID id);
    void SetClothing(PlaceableObjectID id);
    glm::vec3 GetHatScale();
    void ActivateHair(bool activate);
    void SetProperty(PlaceableObjectCategory category, PlaceableObjectID id);

    // Hat scale of the age band: 3.0 (0 to 4), 0.86 (5 to 15), 0.9164701 (16 and over).
    static float HatScaleFor(int age);

    void Start() override;
    void Update() override;
    void ForEachRef(RefVisitor& refs) override;
};

}  // namespace sprout
