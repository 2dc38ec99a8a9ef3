#pragma once
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Identifiers.h"
#include "platform/engine/FieldRule.h"
#include "presentation/characters/RigPose.h"

namespace sprout {

// content/characters/rig.json as records: what CharacterRigBuilder builds the characters from
// (the format is described in CharacterRigBuilder.h). Art paths are below content/art.

using RigPoses = std::map<std::string, RigPose::Pose, std::less<>>;  // by body state

struct ChildFaces {
    std::string neutral, happy, sad, bawling;
    // Faces a set may ask for beyond the reactions; a model without one shows its neutral face.
    std::optional<std::string> surprized, worried, proud;

    // The face of that name ("happy", "proud", ...); the neutral face for a name it lacks.
    const std::string& Named(std::string_view name) const;
    template <typename Field>
    static void ForEachField(Field&& field) {
        field("neutral", &ChildFaces::neutral, FieldRule::Required());
        field("happy", &ChildFaces::happy, FieldRule::Required());
        field("sad", &ChildFaces::sad, FieldRule::Required());
        field("bawling", &ChildFaces::bawling, FieldRule::Required());
        field("surprized", &ChildFaces::surprized);
        field("worried", &ChildFaces::worried);
        field("proud", &ChildFaces::proud);
    }
};

struct RigHair {
    std::string sprite;
    float size = 1.f;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("sprite", &RigHair::sprite, FieldRule::Required());
        field("size", &RigHair::size, FieldRule().Above(0));
    }
};

// One child model (an age band of a gender).
struct ChildModel {
    std::string body;
    glm::vec2 size{2.f, 3.f};
    std::string body_animator;
    std::optional<std::string> face_animator;
    ChildFaces faces;
    std::string eyes_closed;
    std::optional<std::vector<glm::vec2>> eye_positions;  // two, left then right
    std::optional<glm::vec2> hand;                        // where a held thing's grip goes
    std::string tear;
    glm::vec2 head_pivot{0.f};
    float head_pivot_scale = 1.f;
    std::optional<RigHair> hair;
    CharacterState character_state = CharacterState::idle;
    RigPoses poses;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("body", &ChildModel::body, FieldRule::Required());
        field("size", &ChildModel::size, FieldRule::Required());
        field("body_animator", &ChildModel::body_animator, FieldRule::Required().NonEmpty());
        field("face_animator", &ChildModel::face_animator, FieldRule().NonEmpty());
        field("faces", &ChildModel::faces, FieldRule::Required());
        field("eyes_closed", &ChildModel::eyes_closed);
        field("eye_positions", &ChildModel::eye_positions);
        field("hand", &ChildModel::hand);
        field("tear", &ChildModel::tear);
        field("head_pivot", &ChildModel::head_pivot, FieldRule::Required());
        field("head_pivot_scale", &ChildModel::head_pivot_scale, FieldRule().Above(0));
        field("hair", &ChildModel::hair);
        field("character_state", &ChildModel::character_state);
        field("poses", &ChildModel::poses);
    }
};

struct RigHat {
    PlaceableObjectID object_id = PlaceableObjectID::NONE;
    std::string sprite;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("object_id", &RigHat::object_id, FieldRule::Required());
        field("sprite", &RigHat::sprite, FieldRule::Required());
    }
};

// The clothes layer's picture per age band ("materials").
struct RigClothes {
    PlaceableObjectID object_id = PlaceableObjectID::NONE;
    std::string material, pre_teen_material, teen_material, young_adult_material;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("object_id", &RigClothes::object_id, FieldRule::Required());
        field("material", &RigClothes::material);
        field("pre_teen_material", &RigClothes::pre_teen_material);
        field("teen_material", &RigClothes::teen_material);
        field("young_adult_material", &RigClothes::young_adult_material);
    }
};

// A gender's child models, one per age band, and its hat and clothes templates.
struct RigGender {
    ChildModel baby, pre_teen, teen, young_adult;
    std::vector<RigHat> hats;
    std::vector<RigClothes> clothes;

    // The model of a band ("baby", "pre_teen", "teen", "young_adult"), or null.
    const ChildModel* Band(std::string_view band) const;
    template <typename Field>
    static void ForEachField(Field&& field) {
        field("baby", &RigGender::baby, FieldRule::Required());
        field("pre_teen", &RigGender::pre_teen, FieldRule::Required());
        field("teen", &RigGender::teen, FieldRule::Required());
        field("young_adult", &RigGender::young_adult, FieldRule::Required());
        field("hats", &RigGender::hats);
        field("clothes", &RigGender::clothes);
    }
};

struct MotherFaces {
    std::string happy, sad, surprized;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("happy", &MotherFaces::happy, FieldRule::Required());
        field("sad", &MotherFaces::sad, FieldRule::Required());
        field("surprized", &MotherFaces::surprized, FieldRule::Required());
    }
};

struct MotherModel {
    std::string body;
    glm::vec2 size{2.f, 3.f};
    std::string body_animator;
    MotherFaces faces;
    RigPoses poses;

    template <typename Field>
    static void ForEachField(Field&& field) {
        field("body", &MotherModel::body, FieldRule::Required());
        field("size", &MotherModel::size, FieldRule::Required());
        field("body_animator", &MotherModel::body_animator, FieldRule::Required().NonEmpty());
        field("faces", &MotherModel::faces, FieldRule::Required());
        field("poses", &MotherModel::poses);
    }
};

struct CharacterRig {
    std::optional<RigGender> boy, girl;  // a gender without content has no templates
    std::optional<MotherModel> mother;

    // The gender's block by name ("boy", "girl"), or null.
    const RigGender* OfGender(std::string_view name) const;
    template <typename Field>
    static void ForEachField(Field&& field) {
        field("boy", &CharacterRig::boy);
        field("girl", &CharacterRig::girl);
        field("mother", &CharacterRig::mother);
    }
};

}  // namespace sprout
