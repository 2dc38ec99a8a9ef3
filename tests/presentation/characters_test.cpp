/*
 * Exercises the characters on stage: which model an age selects, how hats, clothes, faces, eyes
 * and gaze are applied to it, the scaled close-up copy and the mother's reactions. The fixture
 * loads the templates through a manager and provides a live save record, and children are built
 * from both. Changes to sprites and hats can be seen at once, whereas animator states and the
 * removal of old objects need a frame to pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/SaveDataManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/characters/CharacterDisplayWidget.h"
#include "presentation/characters/CharacterManager.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/characters/MotherWidget.h"
#include "presentation/effects/ParticleEffect.h"
#include "presentation/placeables/ClothesPlaceableObject.h"

namespace sprout {
namespace {

// A boot-like setting: the live save record and the character templates from the rig data.
struct CharacterTest : ::testing::Test {
    void SetUp() override {
        Time::Reset();
        Log::SetEcho(false);
        Object* boot = Object::Create("_index");
        manager = boot->AddComponent<CharacterManager>();
        // The tests read the templates through the manager without further checks, so a failed
        // load ends the setup here.
        ASSERT_TRUE(manager->Loaded());
        stage = Object::Create("stage");
    }
    // Returns a reference to the live record, so writing through it changes what characters read
    // when they are built or asked for their scale.
    SaveData& Save() { return saves.save_data; }
    CharacterWidget* Child(int age) {
        // The age is also written to the save because some values, such as the hat scale, come
        // from the saved level and not from the argument. If the two differed, the child would mix
        // two age bands.
        Save().current_level_index = age;
        return CharacterRigBuilder::CreateChild(Gender::boy, age, stage);
    }
    bool HairShown(CharacterWidget* c) const { return c->default_hair->activeSelf(); }
    // Gives null when no hat is worn, so callers can compare it directly.
    Object* Hat(CharacterWidget* c) const { return c->current_hat ? &c->current_hat->object() : nullptr; }

    Engine engine;
    SaveDataManager saves;
    CharacterManager* manager = nullptr;
    Object* stage = nullptr;
};

// The bands are 0 to 4, 5 to 9, 10 to 15 and 16 up to at least 18. Each row sits at or near an
// edge of its band, so a boundary moved by one year shows: age 4 must still be the baby and age 5
// the pre-teen.
TEST_F(CharacterTest, ModelHatAndCloseUpScaleFollowTheAgeBand) {
    struct Case {
        int age;
        CharacterWidget* model;
        float hat_scale, close_up;
    } cases[] = {
        {0, manager->boy.baby, 3.0f, 0.77f},
        {4, manager->boy.baby, 3.0f, 0.77f},
        {5, manager->boy.pre_teen, 0.86f, 0.79f},
        {9, manager->boy.pre_teen, 0.86f, 0.79f},
        {10, manager->boy.teen, 0.86f, 0.79f},
        {15, manager->boy.teen, 0.86f, 0.79f},
        {16, manager->boy.young_adult, 0.9164701f, 0.5059397f},
        {18, manager->boy.young_adult, 0.9164701f, 0.5059397f},
    };
    // If these templates were one and the same object, the table could not tell the bands apart.
    ASSERT_NE(manager->boy.baby, manager->boy.pre_teen);
    ASSERT_NE(manager->boy.pre_teen, manager->boy.teen);
    for (const auto& c : cases) {
        EXPECT_EQ(manager->GetCharacter(Gender::boy, c.age), c.model) << "age " << c.age;
        // GetHatScale takes no age and follows the saved level, so the save must be moved along
        // with the case.
        Save().current_level_index = c.age;
        EXPECT_EQ(c.model->GetHatScale(), glm::vec3(c.hat_scale)) << "age " << c.age;
        EXPECT_FLOAT_EQ(CharacterDisplayWidget::CloseUpScaleFor(c.age), c.close_up);
    }
    // A gender without content gives null, which callers have to expect.
    EXPECT_EQ(manager->GetCharacter(Gender::girl, 3), nullptr) << "no girl content is authored";
}

TEST_F(CharacterTest, SavedHatAndOutfitAreWornBeforeTheFirstFrame) {
    // Hat and outfit must be in the save before the child is built, since nothing in this test
    // puts them on by hand.
    Save().current_character.hat = PlaceableObjectID::HAT_COWBOI;
    Save().current_character.outfit = PlaceableObjectID::CLOTHES_BATMAN;
    CharacterWidget* child = Child(12);
    engine.RunFrames(1);
    ASSERT_NE(Hat(child), nullptr);
    EXPECT_EQ(child->current_hat->object_id, PlaceableObjectID::HAT_COWBOI);
    EXPECT_EQ(Hat(child)->parent(), child->head_pivot_transform);
    // The saved level is 12, which lies in the teen band, hence 0.86.
    EXPECT_EQ(Hat(child)->transform.local_scale, glm::vec3(0.86f));
    // Hats other than the fez hide the default hair.
    EXPECT_FALSE(HairShown(child));
    // Age 12 wears the teen picture of the outfit.
    EXPECT_EQ(child->body_skinned_mesh_renderer->sprite, "items/CLOTHES_BATMAN.teen.svg");
    EXPECT_TRUE(child->body_skinned_mesh_renderer->enabled());
}

TEST_F(CharacterTest, HatRulesFezKeepsHairNoneRemovesTheHat) {
    CharacterWidget* child = Child(2);
    engine.RunFrames(1);
    EXPECT_EQ(Hat(child), nullptr);
    EXPECT_TRUE(HairShown(child));

    child->SetHat(PlaceableObjectID::HAT_FEZ);
    Object* fez = Hat(child);
    ASSERT_NE(fez, nullptr);
    EXPECT_TRUE(HairShown(child)) << "the fez is the only hat worn over the hair";
    child->SetHat(PlaceableObjectID::HAT_BEAR);
    EXPECT_FALSE(HairShown(child));
    // The old hat is marked for destruction and not freed at once, which is why its pointer can
    // still be read here.
    EXPECT_TRUE(fez->IsDestroyPending()) << "a new hat replaces the old one";
    Object* bear = Hat(child);
    child->SetHat(PlaceableObjectID::NONE);
    EXPECT_EQ(Hat(child), nullptr);
    EXPECT_TRUE(bear->IsDestroyPending());
    EXPECT_TRUE(HairShown(child));
    engine.RunFrames(1);
    // Pending objects go away when a frame runs, so counting the children before that could still
    // find the old hats.
    EXPECT_EQ(child->head_pivot_transform->ChildCount(), 0u);
}

TEST_F(CharacterTest, ClothesByBandAndUnknownIdsChangeNothing) {
    CharacterWidget* child = Child(9);
    engine.RunFrames(1);
    child->SetProperty(PlaceableObjectCategory::CLOTHING, PlaceableObjectID::CLOTHES_COWBOI);
    // Age 9 is the last year of the pre-teen band, so the sprite name carries that suffix.
    EXPECT_EQ(child->body_skinned_mesh_renderer->sprite, "items/CLOTHES_COWBOI.pre_teen.svg");
    child->SetClothing(PlaceableObjectID::BED_BOX);  // no such clothes template
    // An id without a template clears the current clothes entry but leaves the picture on the
    // body, so the child is never left undressed by a bad id.
    EXPECT_EQ(child->current_clothes, nullptr);
    EXPECT_EQ(child->body_skinned_mesh_renderer->sprite, "items/CLOTHES_COWBOI.pre_teen.svg");
    child->SetProperty(PlaceableObjectCategory::BED, PlaceableObjectID::BED_BOX);
    child->SetProperty(PlaceableObjectCategory::HAT, PlaceableObjectID::HAT_WATERMELLON);
    ASSERT_NE(child->current_hat, nullptr);
    EXPECT_EQ(child->current_hat->object_id, PlaceableObjectID::HAT_WATERMELLON);
}

// Tears depend on the expression and not on the face picture: crying and sad share one face, yet
// the tears run for crying and not for sad. The rows alternate between tears and none, so the
// particles have to stop as well as start.
TEST_F(CharacterTest, ExpressionsSetTheFaceAndTears) {
    CharacterWidget* child = Child(0);
    engine.RunFrames(1);
    ASSERT_NE(child->face_renderer, nullptr);
    struct Case {
        const char* expression;
        std::string face;
        bool tears;
    } cases[] = {{"crying", child->sad_face, true},
                 {"happy", child->happy_face, false},
                 {"bawling", child->bawling_face, true},
                 {"sad", child->sad_face, false}};
    for (const auto& c : cases) {
        child->SetExpression(c.expression);
        EXPECT_EQ(child->face_renderer->sprite, c.face) << c.expression;
        for (ParticleEffect* t : child->tears_particle_systems) EXPECT_EQ(t->isPlaying(), c.tears) << c.expression;
    }
    child->SetExpression("Happy");
    // Neither the capitalised name nor the unknown one matches, so the sad face of the last row
    // stays.
    child->SetExpression("angry");
    EXPECT_EQ(child->face_renderer->sprite, child->sad_face);
}

TEST_F(CharacterTest, BlinkingClosesBrieflyAndAReactionShutsTheEyesForGood) {
    // A fixed seed makes the random blink timing repeat from run to run.
    Random::Seed(7);
    CharacterWidget* child = Child(3);
    Object* eye = child->eyes.at(0);
    engine.RunFrames(1);
    // The eye objects are the open eyes, so an inactive one means the eyes are shut.
    EXPECT_FALSE(eye->activeSelf()) << "a blink starts with closed eyes";
    engine.RunFor(0.12);
    EXPECT_TRUE(eye->activeSelf());

    child->SetReaction("happy");
    EXPECT_FALSE(eye->activeSelf());
    EXPECT_EQ(child->face_renderer->sprite, child->happy_face);
    // The face changes within the call, but the animator enters its new state on the next frame.
    engine.RunFrames(1);
    EXPECT_EQ(child->my_animator->CurrentState(), "clapping");
    engine.RunFor(3.0);
    EXPECT_FALSE(eye->activeSelf()) << "blinking stopped";
    // The reaction ended the blink sequence itself. Had it gone on running, it would open the eyes
    // again later.
    EXPECT_EQ(child->RunningSequences(), 0);
    child->SetExpression("sad");
    EXPECT_EQ(child->face_renderer->sprite, child->sad_face);
    // Setting an expression changes the face but does not reopen eyes that a reaction has shut.
    EXPECT_FALSE(eye->activeSelf());

    child->SetReaction("crying_eyes_closed");
    engine.RunFrames(1);
    EXPECT_EQ(child->my_animator->CurrentState(), "crying");
    EXPECT_TRUE(child->tears_particle_systems.at(0)->isPlaying());
}

TEST_F(CharacterTest, NoBlinkingKeepsTheEyesAsAuthoredAndStartingAnimationPlays) {
    CharacterWidget* model = manager->boy.baby;
    // The child is a copy of this template, so its starting state is set here before it is built.
    // The template gets its usual values back straight after, and the child keeps the ones it was
    // copied with.
    model->character_state = CharacterState::no_blinking;
    model->starting_animation_state = AnimationState::drinking;
    CharacterWidget* child = Child(1);
    model->character_state = CharacterState::look_around;
    model->starting_animation_state = AnimationState::none;
    engine.RunFor(2.0);
    EXPECT_EQ(child->RunningSequences(), 0);
    for (Object* eye : child->eyes) EXPECT_TRUE(eye->activeSelf());
    EXPECT_EQ(child->my_animator->CurrentState(), "drinking");
}

TEST_F(CharacterTest, GazeModesDriveTheFaceParameters) {
    CharacterWidget* child = Child(6);
    engine.RunFrames(1);
    ASSERT_TRUE(child->has_face);
    child->character_state = CharacterState::look_around;
    engine.RunFrames(1);
    // The time is read after the frame, so it is the same value that the gaze used during that
    // frame.
    const float t = static_cast<float>(Time::time);
    EXPECT_NEAR(child->face_animator->GetFloat("look_x"), std::sin(0.5f * t), 1e-5f);
    EXPECT_NEAR(child->face_animator->GetFloat("look_y"), std::cos(0.5f * t), 1e-5f);

    Object* target = Object::Create("ball");
    // The vector (-3, 4) has length 5, so its direction is (-0.6, 0.8). The face parameter takes x
    // with the sign turned round.
    target->transform.local_position = {-3.f, 4.f, 0.f};
    child->look_at_target = target;
    child->character_state = CharacterState::look_for_target;
    engine.RunFrames(1);
    EXPECT_NEAR(child->face_animator->GetFloat("look_x"), 0.6f, 1e-5f);  // -x of (-0.6, 0.8)
    EXPECT_NEAR(child->face_animator->GetFloat("look_y"), 0.8f, 1e-5f);
}

TEST_F(CharacterTest, CloseUpCopyIsScaledForTheBand) {
    CharacterWidget* child = Child(16);
    engine.RunFrames(1);
    Object* holder = Object::Create("close_up");
    auto* display = holder->AddComponent<CharacterDisplayWidget>();
    display->character_holder = holder;
    display->SetUp(child);
    ASSERT_NE(display->my_character, nullptr);
    // The display shows a copy, so the child on the stage keeps its own scale and parent.
    EXPECT_NE(display->my_character, child);
    EXPECT_EQ(display->my_character->object().parent(), holder);
    EXPECT_EQ(display->my_character->object().transform.local_scale, glm::vec3(0.5059397f));
}

// Refusing is the one reaction here with a sad face. The face is set by the call, while the
// animation state follows a frame later.
TEST_F(CharacterTest, MotherStartsHappyAndReacts) {
    MotherWidget* mother = CharacterRigBuilder::CreateMother(stage);
    ASSERT_NE(mother, nullptr);
    engine.RunFrames(1);
    EXPECT_EQ(mother->face_material->sprite, mother->happy_face);
    struct Case {
        MothersReaction reaction;
        std::string face, state;
    } cases[] = {{MothersReaction::no_no, mother->sad_face, "no_no"},
                 {MothersReaction::small_clap, mother->happy_face, "small_clap"},
                 {MothersReaction::large_clap, mother->happy_face, "large_clap"},
                 {MothersReaction::dance, mother->happy_face, "dance"},
                 {MothersReaction::idle, mother->happy_face, "idle"}};
    for (const auto& c : cases) {
        mother->DoAnimation(c.reaction);
        engine.RunFrames(1);
        EXPECT_EQ(mother->face_material->sprite, c.face);
        EXPECT_EQ(mother->my_animator->CurrentState(), c.state);
    }
    // Expression names are compared as spelled, so this spelling is part of the interface and must
    // match in callers and data.
    mother->SetExpression("surprized");
    EXPECT_EQ(mother->face_material->sprite, mother->surprized_face);
    mother->SetExpression("Happy");
    EXPECT_EQ(mother->face_material->sprite, mother->surprized_face) << "names match exactly";
    // The value 9 is no known reaction, and the face must stay as it was.
    mother->DoAnimation(static_cast<MothersReaction>(9));
    EXPECT_EQ(mother->face_material->sprite, mother->surprized_face);
}

}  // namespace
}  // namespace sprout
