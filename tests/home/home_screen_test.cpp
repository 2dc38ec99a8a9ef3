/*
 * Checks what the home screen shows and saves when its own handlers are called: the first visit's
 * defaults, the coin label, play, the two shops and the birthday shortcut. Each test prepares the
 * record, enters the home and then acts. A second visit within a test goes through the plain scene
 * and two frames, so that the old screen is gone first. SaveWrites counts since the last
 * Log::Clear, so the log is cleared just before the step being measured.
 */
#include "home/HomeTestSupport.h"
#include "presentation/characters/CharacterDisplayWidget.h"
#include "presentation/effects/TouchInteractionWidget.h"
#include "presentation/ui_kit/LoadingScreenWidget.h"

namespace sprout::testing {
namespace {

using Cat = PlaceableObjectCategory;
using Id = PlaceableObjectID;

TEST_F(HomeTest, FirstVisitOwnsTheDefaultsAndWritesOncePerCatalogue) {
    Record().current_level_index = 1;
    Log::Clear();
    EnterHome();
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(Active(Cat::BED), Id::BED_CRIB);
    EXPECT_EQ(Active(Cat::CARPET), Id::CARPET_ROUND);
    EXPECT_EQ(Active(Cat::WALLPAPER), Id::WALLPAPER_NORMAL);
    EXPECT_EQ(Active(Cat::CLOTHING), Id::CLOTHES_COWBOI);
    // The outfit is kept twice, as the active clothing item and on the character, and the two must
    // agree.
    EXPECT_EQ(Record().current_character.outfit, Id::CLOTHES_COWBOI);
    // A shelf without a default stores nothing.
    EXPECT_EQ(Record().GetIndexForCategory(Cat::HAT), -1);
    // Four defaults are stored with two writes, one for the room's catalogue and one for the
    // clothes, not one per item.
    EXPECT_EQ(SaveWrites(), 2);
    // The room shows them.
    ASSERT_NE(Shown(Cat::BED), nullptr);
    EXPECT_EQ(Shown(Cat::BED)->object_id, Id::BED_CRIB);
    EXPECT_TRUE(Shown(Cat::BED)->gameObject()->activeSelf());
    EXPECT_EQ(room->walls_material->GetTexture(room->wall_texture_id), room->normal_wallpaper);
    // The child sits on the crib.
    ASSERT_NE(room->main_character, nullptr);
    EXPECT_EQ(room->main_character->gameObject()->parent(), Shown(Cat::BED)->attachment_point);
    EXPECT_EQ(home->coin_count_text->text, "100");
    EXPECT_EQ(home->current_age_text->text, "AGE 1");

    // Back again in the same run: no defaults step, no write.
    engine.LoadScene("plain");
    engine.RunFrames(2);
    Log::Clear();
    EnterHome();
    EXPECT_EQ(SaveWrites(), 0);
}

TEST_F(HomeTest, CoinLabelFollowsEveryCoinChangeWhileShown) {
    EnterHome();
    // The new balance is 100 + 100. No frame runs before the check, so the label has to change
    // within the call itself.
    Record().IncrementCoinCount(100);  // what a video reward pays through
    EXPECT_EQ(home->coin_count_text->text, "200");
    Record().SetCoinCount(7);
    EXPECT_EQ(home->coin_count_text->text, "7");
    // Gone with the scene: later changes do not reach the destroyed screen.
    engine.LoadScene("plain");
    engine.RunFrames(2);
    // This lands on the stored 7 while no home screen exists. The next screen reads 12 from the
    // record when it is entered.
    Record().IncrementCoinCount(5);
    EnterHome();
    EXPECT_EQ(home->coin_count_text->text, "12");
}

TEST_F(HomeTest, PlayLoadsTheLevelOfTheCurrentAge) {
    Record().current_level_index = 18;
    EnterHome();
    home->PlayClicked();
    // The age goes into the level's name unchanged, and the load may come some frames after the
    // click.
    ASSERT_TRUE(RunUntil([&] { return !last_level.empty(); }));
    EXPECT_EQ(last_level, "level_18");
}

TEST_F(HomeTest, EditingMovesCamerasAndSwitchesTheTurnOff) {
    EnterHome();
    TouchInteractionWidget* turn = home->room_rotation_touchInteractionWidget;
    home->EditRoomClicked();
    engine.RunFrames(1);
    EXPECT_FALSE(turn->process_interaction);
    // The first shelf's tab focused its slot's close-up.
    EXPECT_EQ(room->active_focus_camera, Slot(Cat::BED)->focus_camera);
    EXPECT_TRUE(room->active_focus_camera->gameObject()->activeSelf());
    TapTab(RoomShop(), 1);
    EXPECT_EQ(room->active_focus_camera, Slot(Cat::CARPET)->focus_camera);
    // Just one close-up is active at a time, so focusing a new slot has to switch the previous
    // slot's camera off.
    EXPECT_FALSE(Slot(Cat::BED)->focus_camera->gameObject()->activeSelf());
    RoomShop()->CloseSystem();
    engine.RunFrames(1);
    EXPECT_EQ(room->active_focus_camera, room->default_camera);
    EXPECT_TRUE(room->default_camera->gameObject()->activeSelf());
    EXPECT_TRUE(turn->process_interaction);

    // The clothes shop shows the child in a separate display, but it holds the room still in the
    // same way as the room shop.
    home->EditClothesClicked();
    engine.RunFrames(1);
    EXPECT_TRUE(room->characterDisplayWidget->gameObject()->activeSelf());
    EXPECT_FALSE(turn->process_interaction);
    ClothesShop()->CloseSystem();
    engine.RunFrames(1);
    EXPECT_FALSE(room->characterDisplayWidget->gameObject()->activeSelf());
    EXPECT_TRUE(turn->process_interaction);
}

TEST_F(HomeTest, BirthdayShortcutWithoutAGiftGroupGivesTheMenuBack) {
    Record().current_level_index = 18;
    EnterHome();
    // The stand-in boot has no gift catalogue, so no age has a group.
    ASSERT_FALSE(GlobalSystemsManager::globalSystemsManager->giftManager);
    const std::string before = Record().ToJsonText();
    Log::Clear();
    home->OpenBirthdayGiftsOptions();
    // Long enough for the curtain to come down and withdraw again.
    engine.RunFor(3.0);
    EXPECT_TRUE(Log::Contains("ERROR : age higher than GIFTS"));
    // The shortcut gives up before it touches the age, the file or the gift scene.
    EXPECT_EQ(SaveWrites(), 0);
    EXPECT_EQ(Record().current_level_index, 18);
    EXPECT_EQ(gift_loads, 0);
    // The curtain has withdrawn again.
    EXPECT_EQ(home->loading_screen_widget->my_animator->CurrentState(), "hidden");
}

}  // namespace
}  // namespace sprout::testing
