/*
 * Pins the number and the exact spelling of the game's enumerators, and checks the lookups that
 * convert between number, name and value. Samples from each enumeration go through one template
 * helper that tests both directions, so a renumbered or renamed member fails under its own name.
 * Further tests cover declaration order, member counts and storage size, then input that matches
 * no member. The last one checks the mapping between wallpaper items and wall textures.
 */
#include "foundation/Identifiers.h"

#include <gtest/gtest.h>

namespace sprout {
namespace {

// One expected pair; the number is written out by hand so that it does not depend on the
// enumeration being tested.
struct NumberName {
    int32_t number;
    const char* name;
};

// A sample of each enumeration, including the numbers that break the sequence.
template <GameEnum E>
void ExpectMembers(std::initializer_list<NumberName> cases) {
    // Each pair is checked from name to number and from number to name, so swapping the numbers of
    // two members cannot pass unnoticed.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(TypeName<E>()) + "::" + c.name);
        auto parsed = TryParse<E>(c.name);
        // Must stop here on failure, because the next line dereferences the result. It leaves only
        // this helper call; the calls for the other enumerations still run.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(ToNumber(*parsed), c.number);
        EXPECT_EQ(ToString(static_cast<E>(c.number)), c.name);
        EXPECT_TRUE(IsDefined(static_cast<E>(c.number)));
    }
}

TEST(Identifiers, NumbersAndNamesAsAuthored) {
    ExpectMembers<PlaceableObjectID>({{0, "NONE"},
                                      {6, "COIN"},
                                      {1, "BED_CRIB"},
                                      {3, "BED_CAR_RED"},
                                      {5, "CARPET_NEWSPAPERS"},
                                      {11, "CARPET_PUZZLE"},
                                      {7, "WALLPAPER_NORMAL"},
                                      {10, "WALLPAPER_CLOWNS"},
                                      {100, "HAIR_NONE"},
                                      {202, "HAT_FEZ"},
                                      {301, "CLOTHES_BATMAN"},
                                      {402, "DESK_GAMING_1"},
                                      {502, "DESK_CHAIR_GAMING_1"},
                                      {600, "CLOCK_BEAR"},
                                      {702, "BIG_BEAR_POLAR"},
                                      {801, "GIFT_1"}});
    ExpectMembers<PlaceableObjectCategory>(
        {{0, "NONE"}, {4, "GENERIC"}, {5, "HAT"}, {6, "CLOTHING"}, {7, "SHOES"}, {9, "DESK_CHAIR"}, {12, "GIFT"}});
    ExpectMembers<GiftID>({{0, "NONE"},
                           {2, "DINO_stegosaurus_SPECIAL"},
                           {4, "DINO_brachiosaurus_SPECIAL"},
                           {101, "VEHICLE_red_pickup_truck_SPECIAL"},
                           {105, "VEHICLE_bike_SPECIAL"},
                           {203, "GUN_orange_supersoaker_SPECIAL"},
                           {302, "CONSOLE_switch"},
                           {407, "CHARACTER_turtle_SPECIAL"},
                           {503, "TOY_piggy_bank"},
                           {600, "FISH_shark"}});
    ExpectMembers<PlaceablesDataSetCategory>({{0, "decoration"}, {1, "skin"}});
    ExpectMembers<PurchaseMethod>({{0, "coin"}, {1, "real_money"}, {2, "video"}});
    ExpectMembers<PlaceableObjectTarget>({{0, "BABY_ROOM"}, {1, "CHARACTER"}});
    ExpectMembers<Gender>({{0, "boy"}, {1, "girl"}});
    ExpectMembers<Character>({{0, "orange_boy"}});
    ExpectMembers<Hair>({{0, "default_hair"}, {1, "bad"}});
    ExpectMembers<WallPaper>({{0, "normal"}, {3, "clowns"}});
    ExpectMembers<Outfit>({{0, "baby_default"}, {3, "dirty"}});
    // Names are compared letter for letter, so "watermellon" has to match the enumerator exactly
    // as it is spelled there.
    ExpectMembers<Hat>({{0, "none"}, {1, "watermellon"}, {3, "fez"}});
    ExpectMembers<AffectSaveDataAction>({{0, "UNLOCK"}, {1, "SAVE_AS_CURRENT"}});
    ExpectMembers<AffectSaveDataPlaceableAction>({{0, "MAKE_VISIBLE"}, {1, "SAVE_AS_CURRENT"}});
    ExpectMembers<MothersReaction>({{0, "idle"}, {1, "small_clap"}, {3, "no_no"}, {4, "dance"}});
    ExpectMembers<CharacterState>({{2, "look_side_to_side"}, {4, "no_blinking"}});
    ExpectMembers<AnimationState>({{0, "none"}, {3, "drinking"}});
    ExpectMembers<ChoiceDataType>({{0, "normal"}, {1, "rewarded_video"}});
    ExpectMembers<AdRequesterType>({{0, "level"}, {1, "nursery"}, {2, "gift"}});
    ExpectMembers<deltaDNAEventName>({{0, "level_start"}, {2, "level_replay"}, {3, "level_complete"}});
}

TEST(Identifiers, DeclarationOrderAndSizes) {
    const auto& ids = Members<PlaceableObjectID>();
    // Asserted before indexing, so a shorter list stops the test instead of being read past its
    // end.
    ASSERT_EQ(ids.size(), 37u);
    EXPECT_EQ(ids[1].value, PlaceableObjectID::COIN);  // declared second although it is 6
    // Declaration order again: CARPET_PUZZLE is 11 yet comes just before WALLPAPER_NORMAL, which
    // is 7. A list sorted by number would fail here.
    EXPECT_EQ(ids[7].value, PlaceableObjectID::CARPET_PUZZLE);
    EXPECT_EQ(ids[8].value, PlaceableObjectID::WALLPAPER_NORMAL);
    const auto& gifts = Members<GiftID>();
    ASSERT_EQ(gifts.size(), 37u);
    EXPECT_EQ(gifts[5].value, GiftID::VEHICLE_red_pickup_truck);
    EXPECT_EQ(gifts[6].value, GiftID::VEHICLE_red_pickup_truck_SPECIAL);
    EXPECT_EQ(Members<PlaceableObjectCategory>().size(), 13u);
    // Checked at compile time; four bytes is the width of the int32_t numbers used in the samples.
    static_assert(sizeof(PlaceableObjectID) == 4 && sizeof(GiftID) == 4);
}

TEST(Identifiers, UnknownNumbersAndNames) {
    // Both numbers fall in gaps between members, so a check against the lowest and highest number
    // alone would wrongly accept them.
    EXPECT_FALSE(IsDefined(static_cast<PlaceableObjectID>(12)));
    EXPECT_FALSE(IsDefined(static_cast<GiftID>(5)));
    // A number with no member turns into its decimal digits rather than an empty string.
    EXPECT_EQ(ToString(static_cast<GiftID>(999)), "999");
    EXPECT_FALSE(TryParse<PlaceableObjectID>("coin").has_value());  // case matters
    // An empty name gives no value; it does not fall back to NONE.
    EXPECT_FALSE(TryParse<GiftID>("").has_value());
    EXPECT_EQ(FromNumber<PlaceableObjectCategory>(7), PlaceableObjectCategory::SHOES);
    // GIFT is 12, so 13 is the first number past it.
    EXPECT_FALSE(FromNumber<PlaceableObjectCategory>(13).has_value());
    // The low 32 bits of 2^32 are all zero, so narrowing before the range check would turn it into
    // 0, which is boy.
    EXPECT_FALSE(FromNumber<Gender>(int64_t{1} << 32).has_value());
}

TEST(Identifiers, WallpaperItemsMapOntoWallTextures) {
    // Items 7 to 10 correspond to textures 0 to 3: NORMAL is 7 and maps to 0, CLOWNS is 10 and
    // maps to 3.
    EXPECT_EQ(WallPaperOf(PlaceableObjectID::WALLPAPER_NORMAL), WallPaper::normal);
    EXPECT_EQ(WallPaperOf(PlaceableObjectID::WALLPAPER_CLOWNS), WallPaper::clowns);
    // The carpet at 11 and the coin at 6 sit directly on either side of the wallpaper numbers, so
    // these two lines catch a bound that is off by one.
    EXPECT_FALSE(WallPaperOf(PlaceableObjectID::CARPET_PUZZLE).has_value());
    EXPECT_FALSE(WallPaperOf(PlaceableObjectID::COIN).has_value());
    EXPECT_EQ(PlaceableOf(WallPaper::cats), PlaceableObjectID::WALLPAPER_CATS);
}

}  // namespace
}  // namespace sprout
