/*
 * Exercises the SaveData record in memory, without a file. Purchases and activations fill one list
 * per category, and activating a hat or clothing also dresses current_character. Lookups hand out
 * references, either into those lists or to one scratch state shared by all misses, so several
 * tests compare addresses as well as values. Coin changes go through a callback list held in the
 * record. Each test builds its own record, but the log is shared by the process and is cleared
 * before lines are counted.
 */
#include <gtest/gtest.h>

#include "foundation/SaveData.h"
#include "platform/engine/Log.h"

namespace sprout {
namespace {

using Cat = PlaceableObjectCategory;
using Id = PlaceableObjectID;

// Counts lines, not occurrences: a line holding the fragment twice adds one. Lines logged earlier
// count too unless the caller clears the log first.
int CountLog(std::string_view fragment) {
    int n = 0;
    for (const auto& line : Log::Pending())
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

// A key absent from a save file loads with these same values, for example 100 coins and 50 health,
// so changing a default also changes what such files load as.
TEST(SaveData, NewRecordDefaults) {
    SaveData d;
    EXPECT_EQ(d.coin_count, 100);
    EXPECT_EQ(d.current_level_index, 0);
    EXPECT_TRUE(d._MAX_ADVERTISING_CONSENT);
    EXPECT_TRUE(d._MAX_ANALYTICS_CONSENT);
    EXPECT_TRUE(d.background_music);
    EXPECT_TRUE(d.all_music);
    EXPECT_FALSE(d.haptics_enabled);
    EXPECT_FALSE(d.privacy_policy_accepted);
    EXPECT_TRUE(d.placeables_save_data.empty() && d.gifts_to_grant.empty() && d.unlocked_gifts.empty());
    EXPECT_EQ(d.current_character, CharacterSaveData());
    EXPECT_EQ(d.current_character.brain_health, 50.0f);
    EXPECT_EQ(d.current_room.room_id, -1);
    // The arguments are id, purchased, hidden: the scratch state starts as an item that is neither
    // owned nor shown.
    EXPECT_EQ(d.BLANK_ITEM_STATE_DATA, ItemStateData(Id::NONE, false, true));
}

TEST(SaveData, PurchaseCreatesOneListAndIsIdempotent) {
    SaveData d;
    // The second purchase must find the stored item and not append another. Passing false buys
    // without activating, so the list gets no active item and the hat is not put on.
    d.PurchasePlaceable(Cat::HAT, Id::HAT_FEZ, false);
    d.PurchasePlaceable(Cat::HAT, Id::HAT_FEZ, false);
    ASSERT_EQ(d.placeables_save_data.size(), 1u);
    const auto& list = d.placeables_save_data[0];
    EXPECT_EQ(list.category, Cat::HAT);
    ASSERT_EQ(list.itemStateDataList.size(), 1u);
    EXPECT_EQ(list.itemStateDataList[0], ItemStateData(Id::HAT_FEZ, true, false));
    EXPECT_FALSE(list.active_item.has_value());
    EXPECT_EQ(d.GetActivePlaceable(Cat::HAT), nullptr);
    EXPECT_EQ(d.current_character.hat, Id::NONE);

    // A second item goes into the same list, in order.
    d.PurchasePlaceable(Cat::HAT, Id::HAT_BEAR, false);
    ASSERT_EQ(d.placeables_save_data[0].itemStateDataList.size(), 2u);
    // The first argument is the position of a category's list, not the category itself: list 0 is
    // the hats, and the bear is its second item.
    EXPECT_EQ(d.GetIndexForItem(0, Id::HAT_BEAR), 1);
}

TEST(SaveData, SetActiveOnEmptyRecordStoresOwnsAndDresses) {
    Log::Clear();
    SaveData d;
    // With no list for the category, this call buys the item first, and the purchase activates it
    // in turn. That gives the log counts below: set, purchase, set again, so two lines of one kind
    // and one of the other.
    d.SetActivePlaceable(Cat::CLOTHING, Id::CLOTHES_BATMAN);
    ASSERT_EQ(d.placeables_save_data.size(), 1u);
    EXPECT_EQ(d.GetPlaceableSaveState(Cat::CLOTHING, Id::CLOTHES_BATMAN),
              ItemStateData(Id::CLOTHES_BATMAN, true, false));
    ASSERT_NE(d.GetActivePlaceable(Cat::CLOTHING), nullptr);
    EXPECT_EQ(*d.GetActivePlaceable(Cat::CLOTHING), ItemStateData(Id::CLOTHES_BATMAN, true, false));
    EXPECT_EQ(d.current_character.outfit, Id::CLOTHES_BATMAN);
    EXPECT_EQ(d.current_character.hat, Id::NONE);
    EXPECT_EQ(CountLog("SetActivePlaceable : CLOTHING - CLOTHES_BATMAN"), 2);
    EXPECT_EQ(CountLog("PurchasePlaceable : CLOTHING - CLOTHES_BATMAN"), 1);
}

TEST(SaveData, SetActiveInStoredCategory) {
    SaveData d;
    // Creates the BED list, so the next calls take the path for a category that exists, where
    // activating buys nothing.
    d.PurchasePlaceable(Cat::BED, Id::BED_CRIB, true);
    // An item the list does not hold becomes active without being stored or owned.
    d.SetActivePlaceable(Cat::BED, Id::BED_BOX);
    EXPECT_EQ(d.GetActivePlaceable(Cat::BED)->id, Id::BED_BOX);
    EXPECT_EQ(d.placeables_save_data[0].itemStateDataList.size(), 1u);
    // The lookup misses and reports the scratch state, so an item can be active and still count as
    // not owned.
    EXPECT_FALSE(d.GetPlaceableSaveState(Cat::BED, Id::BED_BOX).purchased);
    // The active item is its own object, not the list's entry.
    d.SetActivePlaceable(Cat::BED, Id::BED_CRIB);
    EXPECT_NE(d.GetActivePlaceable(Cat::BED), &d.placeables_save_data[0].itemStateDataList[0]);
    // Only hats and clothing touch the character.
    EXPECT_EQ(d.current_character, CharacterSaveData());
    // HAT has no list yet, so this takes the buying path and must still end with the hat on.
    d.SetActivePlaceable(Cat::HAT, Id::HAT_FEZ);
    EXPECT_EQ(d.current_character.hat, Id::HAT_FEZ);
}

TEST(SaveData, LookupsWithoutStoredStateShareTheScratchState) {
    SaveData d;
    // A miss writes the requested id into the scratch state and returns a reference to it, so the
    // next miss overwrites the result: box reads BED_BOX here and BED_CRIB after the second call.
    // A caller that needs the answer for longer must copy it.
    ItemStateData& box = d.GetPlaceableSaveState(Cat::BED, Id::BED_BOX);
    EXPECT_EQ(box, ItemStateData(Id::BED_BOX, false, true));
    ItemStateData& crib = d.GetPlaceableSaveState(Cat::BED, Id::BED_CRIB);
    EXPECT_EQ(&box, &crib);
    EXPECT_EQ(box.id, Id::BED_CRIB);
    // A missing category has index -1, so that result can be passed on to this overload without a
    // check.
    EXPECT_EQ(&d.GetPlaceableSaveState(-1, Id::BED_CAR_RED), &d.BLANK_ITEM_STATE_DATA);
    // Stored category, item not stored: still the scratch state.
    d.PurchasePlaceable(Cat::BED, Id::BED_CRIB, false);
    EXPECT_EQ(&d.GetPlaceableSaveState(Cat::BED, Id::BED_CAR_RED), &d.BLANK_ITEM_STATE_DATA);
    // Holds the item position found by the latest lookup: -1 after this miss, 0 after the hit
    // below.
    EXPECT_EQ(d.temp_state_index, -1);
    // A stored item gives the stored object itself, which stays valid as the list grows.
    ItemStateData& stored = d.GetPlaceableSaveState(Cat::BED, Id::BED_CRIB);
    EXPECT_EQ(&stored, &d.placeables_save_data[0].itemStateDataList[0]);
    EXPECT_EQ(d.temp_state_index, 0);
    // The item lists are std::deque, where appending keeps references to existing elements valid.
    // In a std::vector a reallocation would leave stored dangling. The loop after this one makes
    // the outer list grow as well.
    for (Id id : {Id::BED_BOX, Id::BED_CAR_RED}) d.PurchasePlaceable(Cat::BED, id, false);
    for (Cat c : {Cat::CARPET, Cat::WALLPAPER, Cat::GENERIC, Cat::HAT, Cat::CLOTHING})
        d.PurchasePlaceable(c, Id::NONE, false);
    EXPECT_EQ(&stored, &d.GetPlaceableSaveState(Cat::BED, Id::BED_CRIB));
}

TEST(SaveData, IndexLookupsTakeTheFirstMatch) {
    SaveData d;
    EXPECT_EQ(d.GetIndexForCategory(Cat::BED), -1);
    // A list position outside the record, below or above, counts as not found and is never used to
    // index.
    EXPECT_EQ(d.GetIndexForItem(-1, Id::BED_BOX), -1);
    EXPECT_EQ(d.GetIndexForItem(5, Id::BED_BOX), -1);
    EXPECT_EQ(d.GetActivePlaceable(-1), nullptr);
    // A file may hold duplicates; the later ones are never reached.
    d.placeables_save_data.emplace_back(Cat::CARPET, std::deque<ItemStateData>{{Id::CARPET_ROUND, true, false}});
    d.placeables_save_data.emplace_back(Cat::CARPET, std::deque<ItemStateData>{{Id::CARPET_PUZZLE, true, false}});
    d.placeables_save_data[0].itemStateDataList.emplace_back(Id::CARPET_ROUND, false, true);
    EXPECT_EQ(d.GetIndexForCategory(Cat::CARPET), 0);
    // The first CARPET_ROUND entry says purchased and hides the later one that says otherwise.
    // CARPET_PUZZLE is owned only in the second CARPET list, so it counts as not owned.
    EXPECT_TRUE(d.GetPlaceableSaveState(Cat::CARPET, Id::CARPET_ROUND).purchased);
    EXPECT_FALSE(d.GetPlaceableSaveState(Cat::CARPET, Id::CARPET_PUZZLE).purchased);
}

TEST(SaveData, UnlockGiftKeepsNoDuplicates) {
    SaveData d;
    d.UnlockGift(GiftID::FISH_shark);
    d.UnlockGift(GiftID::DINO_stegosaurus);
    // The repeat neither adds an entry nor moves the shark from its first place.
    d.UnlockGift(GiftID::FISH_shark);
    EXPECT_EQ(d.unlocked_gifts, (std::vector<GiftID>{GiftID::FISH_shark, GiftID::DINO_stegosaurus}));
}

TEST(SaveData, CoinChangesCallSubscribersInOrder) {
    SaveData d;
    std::vector<std::string> calls;
    // The subscriber reads the count while it is called, so "a:70" shows that 100 - 30 was stored
    // before anyone was told.
    d.COIN_COUNT_CHANGED.Add([&] { calls.push_back("a:" + std::to_string(d.GetCoinCount())); });
    auto b = d.COIN_COUNT_CHANGED.Add([&] { calls.push_back("b"); });
    d.IncrementCoinCount(-30);
    EXPECT_EQ(d.coin_count, 70);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:70", "b"}));

    // Removing succeeds once per id; a second attempt finds nothing and says so.
    EXPECT_TRUE(d.COIN_COUNT_CHANGED.Remove(b));
    EXPECT_FALSE(d.COIN_COUNT_CHANGED.Remove(b));
    calls.clear();
    d.SetCoinCount(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:5"}));

    // A subscriber may unsubscribe itself while being called.
    SimpleCallbackList::Id self = 0;
    int once = 0;
    // self is captured by reference because Add has not returned its id when the lambda is made.
    // By the first call it holds the id, and the list must cope with losing the entry it is
    // running.
    self = d.COIN_COUNT_CHANGED.Add([&] {
        ++once;
        d.COIN_COUNT_CHANGED.Remove(self);
    });
    d.IncrementCoinCount(1);
    d.IncrementCoinCount(1);
    EXPECT_EQ(once, 1);
    // 5 set above plus two increments of 1; the second still counts although the subscriber has
    // gone.
    EXPECT_EQ(d.coin_count, 7);

    SaveData quiet;
    quiet.IncrementCoinCount(10);  // no subscriber: nothing to call
    EXPECT_EQ(quiet.coin_count, 110);
}

TEST(SaveData, CoinSumsStopAtTheIntBounds) {
    SaveData d;
    // One below the maximum plus 10 does not fit int32_t, and signed overflow is undefined in C++,
    // so the sum has to be limited before it is stored.
    d.SetCoinCount(std::numeric_limits<int32_t>::max() - 1);
    d.IncrementCoinCount(10);
    EXPECT_EQ(d.coin_count, std::numeric_limits<int32_t>::max());
}

TEST(SaveData, CharacterCopyIsIndependent) {
    CharacterSaveData c;
    c.brain_health = 12.5f;
    CharacterSaveData copy = c.GetCopy();
    // Changes the copy only. 12.5 has an exact binary form, so the float comparison below needs no
    // tolerance.
    copy.brain_health = 99;
    EXPECT_EQ(c.brain_health, 12.5f);
    EXPECT_EQ(copy.heart_health, 50.0f);
}

}  // namespace
}  // namespace sprout
