/*
 * Plays through the room and clothes shops: button states, buying with coins or a video, picking
 * owned items, switching tabs and reopening. Tapping an item that is neither owned nor locked
 * previews it in the room and opens a dialog. Buying there makes the item owned and active, while
 * closing the dialog brings the active item back. The tests therefore compare the record, the
 * object shown, the buttons and sometimes the saved file, since a preview changes the room but not
 * the record.
 */
#include "home/HomeTestSupport.h"
#include "home/prompts/WatchVideoForRewardWidget.h"
#include "platform/ui/Image.h"
#include "presentation/characters/CharacterDisplayWidget.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/effects/ObjectRevealWidget.h"
#include "presentation/effects/ParticleEffect.h"
#include "presentation/placeables/ClothesPlaceableObject.h"

namespace sprout::testing {
namespace {

using Cat = PlaceableObjectCategory;
using Id = PlaceableObjectID;

class ShopTest : public HomeTest {
  protected:
    // The age is set before the home is entered, as it decides which items are locked. The frame
    // after the click lets the shop set up its first shelf, the beds.
    void OpenRoomShop(int age = 1) {
        Record().current_level_index = age;
        EnterHome();
        home->EditRoomClicked();
        engine.RunFrames(1);
    }
    // The index is the item's position on the open shelf, so the same number means another item
    // after a change of tab.
    std::string Text(ItemsSelectionWidget* shop, int i) { return shop->item_buttons[i]->button_text->text; }
};

TEST_F(ShopTest, ShelfButtonsFollowTheStateTable) {
    OpenRoomShop(1);
    TapTab(RoomShop(), 1);  // carpets: round (owned), puzzle (video), newspapers (age 3)
    auto& b = RoomShop()->item_buttons;
    // An owned item has nothing left to pay, so its price panel is hidden.
    EXPECT_FALSE(b[0]->price_panel->gameObject()->activeSelf());
    EXPECT_EQ(Text(RoomShop(), 1), "FREE");
    EXPECT_TRUE(b[1]->watch_video_indication_stuff[0]->activeSelf());
    EXPECT_EQ(b[1]->my_button_definition, RoomShop()->video_button_definition);
    // A locked item shows the age that opens it where the price would be. The child is 1 here, so
    // the newspapers, which open at 3, are locked.
    EXPECT_EQ(Text(RoomShop(), 2), "AGE 3");
    EXPECT_TRUE(b[2]->locked_indicator->gameObject()->activeSelf());
    EXPECT_EQ(b[2]->button_additional_image->color, RoomShop()->locked_image_color);
    EXPECT_TRUE(b[2]->button_text->gameObject()->activeSelf());
    // The active item was re-selected: its button is the disabled one.
    EXPECT_FALSE(b[0]->button_enabled);
    // Tabs follow the same rule as items: the selected one is the disabled one.
    EXPECT_FALSE(RoomShop()->tab_buttons[1]->button_enabled);
    EXPECT_TRUE(RoomShop()->tab_buttons[0]->button_enabled);
    EXPECT_EQ(RoomShop()->shelf_background_images[0]->color, glm::vec4(0.9f, 0.7f, 0.6f, 1.f));
}

// Pins the price check at its edge for a bed that costs 150: 149 coins buy nothing, while 150 buy
// it and leave 0.
TEST_F(ShopTest, ExactPriceLeavesZeroAndOneShortBuysNothing) {
    struct Case {
        int coins;
        bool bought;
    };
    for (Case c : {Case{149, false}, Case{150, true}}) {
        SCOPED_TRACE(c.coins);
        // This setting outlives both the scene and the record. Unless it is cleared, the fresh
        // record of the second pass would get no default crib.
        PlaceablesDataSet::defaults_setup.clear();
        // Starts each pass with a new record, since the first pass ends with 249 coins. The coin
        // count has to be set after this.
        Record() = SaveData();
        Record().coin_count = c.coins;
        OpenRoomShop(1);
        TapItem(RoomShop(), 1);  // the box bed, 150
        ASSERT_TRUE(DialogOpen(RoomShop()));
        EXPECT_FALSE(RoomShop()->close_button->gameObject()->activeSelf());
        // The preview shows the bed in the room already.
        EXPECT_EQ(Shown(Cat::BED)->object_id, Id::BED_BOX);
        // Opening the shop and previewing may log and report too, so both are emptied to leave
        // only what the buy tap causes.
        ForgetEvents();
        Log::Clear();
        TapBuy(RoomShop());
        EXPECT_EQ(Owned(Cat::BED, Id::BED_BOX), c.bought);
        if (c.bought) {
            EXPECT_EQ(Record().coin_count, 0);
            EXPECT_EQ(Active(Cat::BED), Id::BED_BOX);
            EXPECT_EQ(home->coin_count_text->text, "0");
            EXPECT_FALSE(DialogOpen(RoomShop()));
            EXPECT_TRUE(RoomShop()->close_button->gameObject()->activeSelf());
            EXPECT_TRUE(room->item_purchased_explosion->gameObject()->activeSelf());
            auto events = Events("decoration_purchased");
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(std::get<std::string>(*Param(events[0], "item")), "BED_BOX");
            EXPECT_EQ(std::get<std::string>(*Param(events[0], "purchase_method")), "coin");
            // The purchase is on disk at once, before the shop is closed.
            auto file = SaveDataManager::ReadFileJson(nullptr);
            ASSERT_TRUE(file);
            EXPECT_EQ((*file)["coin_count"], 0);
        } else {
            // A refused purchase leaves the balance and the active bed as they were. The previewed
            // box bed stays in the room until the dialog closes.
            EXPECT_EQ(Record().coin_count, 149);
            EXPECT_EQ(Active(Cat::BED), Id::BED_CRIB);
            EXPECT_TRUE(Log::Contains("Item Can't afford it?"));
            // The dialog stays open behind the coins offer.
            EXPECT_TRUE(DialogOpen(RoomShop()));
            EXPECT_TRUE(Events("decoration_purchased").empty());
            // The coins-for-video offer is open; its video pays, and the label follows.
            WatchVideoForRewardWidget* offer = RoomShop()->watchVideoForRewardWidget;
            ASSERT_NE(offer, nullptr);
            ASSERT_TRUE(RunUntil([&] { return offer->generic_window->gameObject()->activeSelf(); }, 1.0));
            EXPECT_EQ(offer->reward_text->text, "100");
            // The dialog's buy button is held while the coins offer is open and comes back after
            // the offer has ended.
            EXPECT_FALSE(Dialog(RoomShop())->buy_button->button_enabled);
            network_->ForceNextOutcome(AdOutcome::Grant);
            offer->ClaimButtonClicked();
            // 149 + 100 = 249, which now covers the price. The bed is still not bought by itself:
            // the player has to tap buy again.
            ASSERT_TRUE(RunUntil([&] { return Record().coin_count == 249; }, 10.0));
            EXPECT_EQ(home->coin_count_text->text, "249");
            ASSERT_TRUE(RunUntil([&] { return Dialog(RoomShop())->buy_button->button_enabled; }, 5.0));
            EXPECT_FALSE(Owned(Cat::BED, Id::BED_BOX));
            // Closing it puts the active bed back in the room.
            Dialog(RoomShop())->ClosePressed();
            engine.RunFrames(1);
            EXPECT_EQ(Shown(Cat::BED)->object_id, Id::BED_CRIB);
        }
        engine.LoadScene("plain");
        engine.RunFrames(2);
    }
}

TEST_F(ShopTest, AgeLockedTapChangesNothing) {
    OpenRoomShop(1);
    // The whole record is compared as text, so a change to any saved field would show.
    const std::string before = Record().ToJsonText();
    Log::Clear();
    TapItem(RoomShop(), 2);  // the car bed opens at 5
    EXPECT_FALSE(DialogOpen(RoomShop()));
    // The button stays enabled because a disabled item button marks the selected item, and a
    // locked tap selects nothing.
    EXPECT_TRUE(RoomShop()->item_buttons[2]->button_enabled);
    EXPECT_EQ(Shown(Cat::BED)->object_id, Id::BED_CRIB);
    EXPECT_EQ(SaveWrites(), 0);
    EXPECT_EQ(Record().ToJsonText(), before);
}

TEST_F(ShopTest, OwnedItemIsSelectedWithoutRevealOrEffect) {
    // The box bed is owned but not made active, so the room still starts with the crib.
    Record().PurchasePlaceable(Cat::BED, Id::BED_BOX, false);
    OpenRoomShop(1);
    // Kept so that the crib can be checked after the swap: it is switched off, not turned into the
    // box bed.
    PlaceableObject* crib = Shown(Cat::BED);
    // The shelf set-up re-selected the crib that was shown: no reveal, no purchase effect.
    EXPECT_FALSE(crib->my_object_reveal_widget->animated_activation);
    EXPECT_FALSE(crib->reveal_effect->activeSelf());
    EXPECT_FALSE(room->item_purchased_explosion->gameObject()->activeSelf());
    Log::Clear();
    TapItem(RoomShop(), 1);
    EXPECT_FALSE(DialogOpen(RoomShop()));
    EXPECT_EQ(Active(Cat::BED), Id::BED_BOX);
    EXPECT_EQ(SaveWrites(), 1);
    PlaceableObject* box = Shown(Cat::BED);
    EXPECT_EQ(box->object_id, Id::BED_BOX);
    EXPECT_FALSE(crib->gameObject()->activeSelf());
    // A change of item is revealed, but it was no purchase.
    EXPECT_TRUE(box->my_object_reveal_widget->animated_activation);
    EXPECT_FALSE(room->item_purchased_explosion->gameObject()->activeSelf());
    // The child moved to the new bed.
    EXPECT_EQ(room->main_character->gameObject()->parent(), box->attachment_point);
    // The crib's button is usable again; the box's is the selected one.
    EXPECT_TRUE(RoomShop()->item_buttons[0]->button_enabled);
    EXPECT_FALSE(RoomShop()->item_buttons[1]->button_enabled);
}

TEST_F(ShopTest, TabSwitchesReselectAndSave) {
    OpenRoomShop(1);
    Log::Clear();
    TapTab(RoomShop(), 2);  // wallpapers
    // Opening a shelf selects its active item again, and that selection is saved. Each switch
    // therefore adds one write, even though the player chose nothing.
    EXPECT_EQ(SaveWrites(), 1);
    TapTab(RoomShop(), 0);
    EXPECT_EQ(SaveWrites(), 2);
    EXPECT_EQ(RoomShop()->ACTIVE_TAB_INDEX, 0);
}

TEST_F(ShopTest, ReopeningReusesButtonsAndHidesTheExtraOnes) {
    OpenRoomShop(1);
    // These are copies of the pointer lists. Comparing them after reopening proves that the same
    // buttons are used again in the same order.
    const std::vector<PurchaseItemButton*> items = RoomShop()->item_buttons;
    const std::vector<PurchaseItemButton*> tabs = RoomShop()->tab_buttons;
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(tabs.size(), 3u);
    TapTab(RoomShop(), 2);  // two wallpapers: the third button hides
    EXPECT_FALSE(items[2]->gameObject()->activeSelf());
    RoomShop()->CloseSystem();
    // Gives the shop time to finish closing before it is opened again.
    engine.RunFor(1.0);
    home->EditRoomClicked();
    engine.RunFrames(1);
    EXPECT_EQ(RoomShop()->item_buttons, items);
    EXPECT_EQ(RoomShop()->tab_buttons, tabs);
    // The bed shelf has three items again, so the button hidden for the two wallpapers has to come
    // back.
    EXPECT_TRUE(items[2]->gameObject()->activeSelf());
}

TEST_F(ShopTest, VideoUnlockWatchedOrClosedEarly) {
    struct Case {
        AdOutcome outcome;
        bool owned;
    };
    // The order matters because the record is kept between passes. Were the granted video first,
    // the mat would already be owned and the second tap would open no dialog.
    for (Case c : {Case{AdOutcome::CloseEarly, false}, Case{AdOutcome::Grant, true}}) {
        SCOPED_TRACE(AdOutcomeName(c.outcome));
        OpenRoomShop(1);
        TapTab(RoomShop(), 1);
        TapItem(RoomShop(), 1);  // the puzzle mat, by video
        ASSERT_TRUE(DialogOpen(RoomShop()));
        EXPECT_TRUE(Dialog(RoomShop())->loading_ad_indicator_section->activeSelf());
        EXPECT_EQ(Shown(Cat::CARPET)->object_id, Id::CARPET_PUZZLE);  // the preview
        const int coins = Record().coin_count;
        network_->ForceNextOutcome(c.outcome);
        TapBuy(RoomShop());
        // The placement is the item's name after "unlock__". No frame runs after the tap, so the
        // video starts within it.
        EXPECT_EQ(network_->Showing().placement, "unlock__CARPET_PUZZLE");
        // The dialog closes after either outcome. Without the grant, the round carpet returns to
        // the room and is still the active one in the record.
        ASSERT_TRUE(RunUntil([&] { return !DialogOpen(RoomShop()); }, 10.0));
        EXPECT_EQ(Owned(Cat::CARPET, Id::CARPET_PUZZLE), c.owned);
        EXPECT_EQ(Active(Cat::CARPET), c.owned ? Id::CARPET_PUZZLE : Id::CARPET_ROUND);
        EXPECT_EQ(Shown(Cat::CARPET)->object_id, c.owned ? Id::CARPET_PUZZLE : Id::CARPET_ROUND);
        // A video unlock neither costs nor pays coins.
        EXPECT_EQ(Record().coin_count, coins);
        auto file = SaveDataManager::ReadFileJson(nullptr);
        ASSERT_TRUE(file);
        RoomShop()->CloseSystem();
        engine.LoadScene("plain");
        engine.RunFrames(2);
    }
}

TEST_F(ShopTest, VideoNotReadyOrFailingLeavesTheDialogUsable) {
    OpenRoomShop(1);
    TapTab(RoomShop(), 1);
    TapItem(RoomShop(), 1);
    // With no fill the network loads no further videos, but the one already loaded can still be
    // played and fail. It is set before the tap so that no replacement follows.
    network_->SetFill(AdKind::Rewarded, 0.0);
    network_->ForceNextOutcome(AdOutcome::FailToDisplay);
    TapBuy(RoomShop());
    ASSERT_TRUE(RunUntil([&] { return !ErrorTitle().empty(); }));
    EXPECT_EQ(ErrorTitle(), "ERROR!");
    EXPECT_EQ(ErrorBody(), "Sorry! Something went wrong! Please Try Again!");
    EXPECT_TRUE(Dialog(RoomShop())->buy_button->button_enabled);
    EXPECT_FALSE(Owned(Cat::CARPET, Id::CARPET_PUZZLE));

    // No video loaded (the failed one is not replaced): the tap only gives the button back.
    ASSERT_TRUE(RunUntil([&] { return !ads->CanPlayRewardedAd(); }));
    TapBuy(RoomShop());
    EXPECT_TRUE(Dialog(RoomShop())->buy_button->button_enabled);
    EXPECT_TRUE(DialogOpen(RoomShop()));
    // The tap starts no video and keeps the dialog open, so the player can try again later.
    EXPECT_FALSE(network_->IsShowing());
}

TEST_F(ShopTest, ClothesReachTheRoomChildAndTheCloseUp) {
    Record().coin_count = 100;
    EnterHome();
    home->EditClothesClicked();
    engine.RunFrames(1);
    TapTab(ClothesShop(), 1);
    TapItem(ClothesShop(), 1);  // the hero suit, 80
    TapBuy(ClothesShop());
    // 100 - 80 = 20.
    EXPECT_EQ(Record().coin_count, 20);
    EXPECT_EQ(Record().current_character.outfit, Id::CLOTHES_SUPERMAN);
    // The room's child and the one in the close-up are separate characters, so a purchase has to
    // dress both as well as change the stored outfit.
    ASSERT_NE(room->main_character->current_clothes, nullptr);
    EXPECT_EQ(room->main_character->current_clothes->object_id, Id::CLOTHES_SUPERMAN);
    CharacterDisplayWidget* display = room->characterDisplayWidget;
    ASSERT_NE(display->my_character, nullptr);
    EXPECT_EQ(display->my_character->current_clothes->object_id, Id::CLOTHES_SUPERMAN);
    EXPECT_TRUE(display->clothes_purchased_indication->gameObject()->activeSelf());
    engine.RunFor(2.0);
    EXPECT_FALSE(display->clothes_purchased_indication->gameObject()->activeSelf()) << "the sparkles end";
}

}  // namespace
}  // namespace sprout::testing
