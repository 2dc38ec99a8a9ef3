#include <limits>

#include "home/HomeTestSupport.h"
#include "home/RoomTurnView.h"
#include "platform/engine/Animator.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/characters/BodySizes.h"
#include "presentation/characters/CharacterDisplayWidget.h"
#include "presentation/characters/CharacterRigBuilder.h"
#include "presentation/effects/TouchInteractionWidget.h"

namespace sprout::testing {
namespace {

using Cat = PlaceableObjectCategory;
using Id = PlaceableObjectID;

TEST_F(HomeTest, ChildTemplateFollowsTheAgeBand) {
    EnterHome();
    struct Case {
        int age;
        CharacterWidget* expected;
    };
    for (Case c :
         {Case{4, room->baby_character}, Case{5, room->pre_teen_character}, Case{9, room->pre_teen_character},
          Case{10, room->teen_character}, Case{15, room->teen_character}, Case{16, room->young_adult_character}}) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(room->TemplateForAge(c.age), c.expected);
    }
    EXPECT_NE(room->baby_character, room->pre_teen_character);
    // The room's child is a copy of its band's template, and so is the close-up's.
    EXPECT_EQ(room->main_character_TEMPLATE, room->baby_character);
    EXPECT_NE(room->main_character, room->baby_character);
}

TEST_F(HomeTest, CarBedSwitchesTheAnimationSetOnlyFromFiveToNine) {
    struct Case {
        int age;
        bool car_set;
    };
    for (Case c : {Case{7, true}, Case{10, false}}) {
        SCOPED_TRACE(c.age);
        Record().current_level_index = c.age;
        Record().PurchasePlaceable(Cat::BED, Id::BED_CAR_RED, true);
        EnterHome();
        Animator* animator = room->main_character->my_animator;
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->controller == room->bed_animations_controller, c.car_set);
        EXPECT_EQ(room->main_character->gameObject()->parent(), Shown(Cat::BED)->attachment_point);
        // Back to the crib: the set the child had before.
        room->SetProperty(Cat::BED, Id::BED_CRIB, true, false);
        EXPECT_NE(animator->controller, room->bed_animations_controller);
        EXPECT_NE(animator->controller, nullptr);
        EXPECT_EQ(animator->controller, room->main_character_TEMPLATE->my_animator->controller);
        engine.LoadScene("plain");
        engine.RunFrames(2);
    }
}

// Every bed at every age: a crib holds a small child and the car bed one of driving age; an
// older child stands on the floor beside its bed, never in it, and grows taller every year.
TEST_F(HomeTest, TheChildFitsItsBedOrStandsBesideItAtEveryAge) {
    struct Bed {
        Id id;
        int in_from, in_to;  // the ages it holds the child
    };
    for (Bed bed : {Bed{Id::BED_CRIB, 0, 2}, Bed{Id::BED_BOX, -1, -1}, Bed{Id::BED_CAR_RED, 5, 9}}) {
        float last_height = 0.f;
        for (int age = 0; age <= 18; ++age) {
            SCOPED_TRACE(::testing::Message() << ToString(bed.id) << " at age " << age);
            Record().current_level_index = age;
            Record().PurchasePlaceable(Cat::BED, bed.id, true);
            EnterHome();
            ASSERT_NE(room->body_sizes, nullptr);
            PlaceableObject* shown = Shown(Cat::BED);
            ASSERT_NE(shown, nullptr);
            const Object& child = room->main_character->object();
            const glm::vec3 feet = child.WorldPosition(), floor = shown->object().WorldPosition();
            const float bed_half_width = 0.5f * shown->object().transform.local_scale.x * 2.4f;
            if (age >= bed.in_from && age <= bed.in_to) {
                EXPECT_GT(feet.y, floor.y + 0.1f) << "a child in its bed stands on the mattress";
                EXPECT_LT(std::abs(feet.x - floor.x), bed_half_width);
                // A crib's rails and the car's side are drawn over the child in it, not behind its legs.
                if (bed.id == Id::BED_CRIB || bed.id == Id::BED_CAR_RED) {
                    const Object* front = shown->object().Find("Visual/Front");
                    ASSERT_NE(front, nullptr) << "the bed has no front";
                    int child_top = std::numeric_limits<int>::min();
                    for (const SpriteRenderer* r : child.GetComponentsInChildren<SpriteRenderer>())
                        child_top = std::max(child_top, r->sorting_order);
                    EXPECT_TRUE(front->activeInHierarchy());
                    EXPECT_GT(front->GetComponent<SpriteRenderer>()->sorting_order, child_top);
                }
            } else {
                EXPECT_NEAR(feet.y, floor.y, 1e-4f) << "an outgrown bed: the child stands on the floor";
                EXPECT_GT(std::abs(feet.x - floor.x), bed_half_width) << "beside the bed, not in it";
            }
            const float height =
                child.transform.local_scale.y * room->body_sizes->band_height.at(CharacterRigBuilder::BandOf(age));
            EXPECT_GE(height, last_height) << "the child never shrinks from one year to the next";
            last_height = height;
            engine.LoadScene("plain");
            engine.RunFrames(2);
        }
    }
}

TEST_F(HomeTest, StoredWallpaperAndUnknownCategoriesAtStart) {
    Record().PurchasePlaceable(Cat::WALLPAPER, Id::WALLPAPER_CATS, true);
    Record().PurchasePlaceable(Cat::GENERIC, Id::GIFT_1, true);  // the room has no slot for it
    EnterHome();
    EXPECT_EQ(room->walls_material->GetTexture(room->wall_texture_id), room->cats_wallpaper);
    // Every wall tile follows the shared material.
    Object* wall = room->gameObject()->Find("View/Wall");
    ASSERT_NE(wall, nullptr);
    for (SpriteRenderer* tile : wall->GetComponentsInChildren<SpriteRenderer>())
        EXPECT_EQ(tile->sprite, room->cats_wallpaper);
    // Texts and ids that are not wallpapers change nothing.
    room->SetWallpaper(std::string("Dogs"));
    room->SetWallpaper(Id::BED_BOX, false);
    EXPECT_EQ(room->walls_material->GetTexture(room->wall_texture_id), room->cats_wallpaper);
    room->SetWallpaper(std::string("clowns"));
    EXPECT_EQ(room->walls_material->GetTexture(room->wall_texture_id), room->clowns_wallpaper);
    // An id without an object leaves its slot alone.
    room->SetProperty(Cat::BED, Id::NONE, true, true);
    EXPECT_EQ(Shown(Cat::BED)->object_id, Id::BED_CRIB);
}

TEST_F(HomeTest, OneFingerTurnsTheRoomWithSmoothingAndStopsWhileEditing) {
    EnterHome();
    std::vector<Touch> touches;
    TouchInteractionWidget::touch_source = [&] { return std::exchange(touches, {}); };
    TouchInteractionWidget* turn = home->room_rotation_touchInteractionWidget;
    RoomTurnView* view = turn->GetComponent<RoomTurnView>();
    Object* content = view->view;
    const float start = content->transform.local_position.x;
    touches = {{{500.f, 800.f}, TouchPhase::Began, 3}};
    engine.RunFrames(1);
    touches = {{{510.f, 800.f}, TouchPhase::Moved, 3}, {{100.f, 100.f}, TouchPhase::Began, 4}};
    engine.RunFrames(1);
    // Smoothed: part of the way after one frame, a little more as it settles, following the
    // finger (dragging right slides the room right).
    const float first = content->transform.local_position.x - start;
    engine.RunFor(1.0);
    const float settled = content->transform.local_position.x - start;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, settled);
    EXPECT_LE(settled, view->PanFor(-10.f * turn->degrees_per_unit) + 1e-4f);
    // The room slides under the finger as far as the finger went: 10 canvas units on screen.
    const float canvas_per_world = CameraView::Current().UnitsPerWorld();
    EXPECT_NEAR(settled * canvas_per_world, 10.f, 0.5f);
    // The second finger is ignored; a long drag stops at the room's edge, and dragging back
    // answers at once.
    float x = 510.f;
    for (int i = 0; i < 60; ++i) {
        x += 20.f;
        touches = {{{x, 800.f}, TouchPhase::Moved, 3}, {{900.f - x, 100.f}, TouchPhase::Moved, 4}};
        engine.RunFrames(1);
    }
    engine.RunFor(0.5);
    EXPECT_NEAR(content->transform.local_position.x - start, view->PanFor(-view->max_turn_degrees), 1e-4f);
    // Far enough to see round the room: more than a third of the screen's width each way.
    EXPECT_GT((content->transform.local_position.x - start) * canvas_per_world, 360.f);
    touches = {{{x - 10.f, 800.f}, TouchPhase::Moved, 3}};
    engine.RunFrames(2);
    EXPECT_LT(content->transform.local_position.x - start, view->PanFor(-view->max_turn_degrees));
    touches = {{{x, 800.f}, TouchPhase::Ended, 3}};
    engine.RunFrames(1);

    // While the shop is open the room does not turn.
    home->EditRoomClicked();
    engine.RunFrames(1);
    const float held = content->transform.local_position.x;
    touches = {{{500.f, 800.f}, TouchPhase::Began, 5}};
    engine.RunFrames(1);
    touches = {{{100.f, 800.f}, TouchPhase::Moved, 5}};
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(content->transform.local_position.x, held);
    TouchInteractionWidget::touch_source = nullptr;
}

TEST_F(HomeTest, NoQueuedGiftShowsTheMenuAtOnce) {
    Record().gifts_to_indicate = {};
    Log::Clear();
    EnterHome(0.1);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(Log::Contains("There are no gifts to grant"));
}

}  // namespace
}  // namespace sprout::testing
