/*
 * Plays out the home room's queue of waiting gifts in simulated time and checks the room, the menu
 * and the saved file at each stage. In the arrivals tested here a gift leaves gifts_to_indicate
 * and enters unlocked_gifts once it has landed, so both lists are read together. The record is
 * filled before EnterHome, because entering the room is what starts the arrivals. The last test
 * covers the birthday shortcut, which works on gifts_to_grant and the age instead.
 */
#include "home/HomeTestSupport.h"
#include "home/gifts/GiftObjectProcessor.h"
#include "home/gifts/GiftPlaceableObject.h"
#include "platform/services/AssetLoader.h"
#include "presentation/global/GiftManager.h"

namespace sprout::testing {
namespace {

class GiftArrivalTest : public HomeTest {
  protected:
    GiftPlaceableObject* Place(GiftID gift) const { return room->GiftPlaceFor(gift); }
    // Reads the live record on each call, so it can serve as the condition of RunUntil while the
    // engine runs.
    bool Unlocked(GiftID gift) {
        auto& u = Record().unlocked_gifts;
        return std::find(u.begin(), u.end(), gift) != u.end();
    }
};

TEST_F(GiftArrivalTest, TwoQueuedGiftsArriveInOrderWithTheMenuHiddenUntilTheLast) {
    Record().current_level_index = 3;
    Record().gifts_to_indicate = {GiftID::DINO_stegosaurus, GiftID::VEHICLE_bike_SPECIAL};
    EnterHome(0.5);
    EXPECT_FALSE(MenuShown());
    // Camera 1 s, the copy 2 s, the flight 0.5 s, 1 s settled: the first has arrived by 5 s.
    engine.RunFor(2.5);
    EXPECT_TRUE(room->grant_gift_indication_camera->gameObject()->activeSelf());
    EXPECT_FALSE(Place(GiftID::DINO_stegosaurus)->gameObject()->activeSelf());  // still in flight
    // The gift is recorded only when it lands. Until then neither its object in the room nor the
    // record shows it.
    EXPECT_TRUE(Record().unlocked_gifts.empty());
    ASSERT_TRUE(RunUntil([&] { return Unlocked(GiftID::DINO_stegosaurus); }, 3.0));
    EXPECT_TRUE(Place(GiftID::DINO_stegosaurus)->gameObject()->activeSelf());
    EXPECT_EQ(Record().gifts_to_indicate, std::vector<GiftID>{GiftID::VEHICLE_bike_SPECIAL});
    // The first arrival is already on disk while the second gift still waits, so each landing is
    // saved by itself. The 1 below is the number the file stores for the stegosaurus.
    auto file = SaveDataManager::ReadFileJson(nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["unlocked_gifts"], Json::array({1}));
    EXPECT_FALSE(MenuShown());

    ASSERT_TRUE(RunUntil([&] { return Unlocked(GiftID::VEHICLE_bike_SPECIAL); }, 6.0));
    // The unlock is noticed first, and one more frame lets the room finish the empty queue and
    // bring the menu back.
    engine.RunFrames(1);
    EXPECT_TRUE(MenuShown());
    EXPECT_TRUE(Record().gifts_to_indicate.empty());
    EXPECT_EQ(Record().unlocked_gifts, (std::vector<GiftID>{GiftID::DINO_stegosaurus, GiftID::VEHICLE_bike_SPECIAL}));
    EXPECT_FALSE(room->grant_gift_indication_camera->gameObject()->activeSelf());
    EXPECT_EQ(room->gameObject()->Find("FlyingGift"), nullptr);

    // The next visit shows both at once, without arrivals.
    engine.LoadScene("plain");
    engine.RunFrames(2);
    EnterHome(0.2);
    EXPECT_TRUE(MenuShown());
    engine.RunFrames(2);
    EXPECT_TRUE(Place(GiftID::DINO_stegosaurus)->gameObject()->activeSelf());
    EXPECT_TRUE(Place(GiftID::VEHICLE_bike_SPECIAL)->gameObject()->activeSelf());
}

TEST_F(GiftArrivalTest, AGiftThatCannotArriveIsSkippedAndTheMenuShows) {
    // The shark's model fails to load; the others load as usual.
    GiftPlaceableObject::RegisterAssetFactory();
    // The null result stands for a failed load. Only the shark's address gets it, so the piggy
    // bank queued behind it can still arrive.
    AssetLoader::RegisterFactory(GiftPlaceableObject::AssetURLFor(GiftID::FISH_shark),
                                 [](std::string_view) { return static_cast<Object*>(nullptr); });
    Record().gifts_to_indicate = {GiftID::FISH_shark, GiftID::TOY_piggy_bank};
    EnterHome(0.5);
    ASSERT_TRUE(RunUntil([&] { return MenuShown(); }, 8.0));
    EXPECT_TRUE(Unlocked(GiftID::TOY_piggy_bank));
    EXPECT_FALSE(Unlocked(GiftID::FISH_shark));
    // It stays queued for a later visit.
    EXPECT_EQ(Record().gifts_to_indicate, std::vector<GiftID>{GiftID::FISH_shark});

    // A gift without a place in the room: the menu shows at once.
    engine.LoadScene("plain");
    engine.RunFrames(2);
    // Drops the failing factory, so that from here on the missing place is the only thing that
    // stops the shark.
    AssetLoader::Reset();
    GiftPlaceableObject::RegisterAssetFactory();
    EnterHome(0.1);
    auto& places = room->giftObjectProcessor->giftObjects;
    // Remove the place and ask again, as a room without that place would.
    places.erase(std::remove_if(places.begin(), places.end(),
                                [](const Ref<GiftPlaceableObject>& p) { return p->gift_id == GiftID::FISH_shark; }),
                 places.end());
    // Hides the menu first, so that only GrantGifts can be what shows it again.
    room->ShowMainMenu(false);
    room->GrantGifts();
    EXPECT_TRUE(MenuShown());
    AssetLoader::Reset();
}

TEST_F(GiftArrivalTest, BirthdayShortcutAtEighteenKeepsTheAgeAndOffersTheGroup) {
    auto* gifts = gsm->gameObject()->AddComponent<GiftManager>();
    // Nineteen equal groups fill the indexes 0 to 18, which makes 18 the last age with a group.
    gifts->boy_gift_lists = {GiftGroupList{
        "boy", std::vector<GiftGroup>(19, GiftGroup(GiftID::DINO_stegosaurus, GiftID::DINO_stegosaurus_SPECIAL))}};
    gsm->giftManager = gifts;
    Record().current_level_index = 18;
    // A different group is already waiting. The check below expects the catalogue's group alone,
    // so the shortcut replaces the list and does not append to it.
    Record().gifts_to_grant = {GiftGroup(GiftID::TOY_rubix_cube, GiftID::NONE)};
    EnterHome();
    home->OpenBirthdayGiftsOptions();
    ASSERT_TRUE(RunUntil([&] { return gift_loads > 0; }));
    EXPECT_EQ(Record().current_level_index, 18);
    EXPECT_EQ(Record().gifts_to_grant,
              std::vector<GiftGroup>{GiftGroup(GiftID::DINO_stegosaurus, GiftID::DINO_stegosaurus_SPECIAL)});
    auto file = SaveDataManager::ReadFileJson(nullptr);
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["current_level_index"], 18);

    // One year younger, the shortcut ages the child by one.
    engine.LoadScene("plain");
    engine.RunFrames(2);
    Record().current_level_index = 6;
    // Without this reset the wait below would end at once on the first visit's load.
    gift_loads = 0;
    EnterHome();
    home->OpenBirthdayGiftsOptions();
    ASSERT_TRUE(RunUntil([&] { return gift_loads > 0; }));
    EXPECT_EQ(Record().current_level_index, 7);
}

}  // namespace
}  // namespace sprout::testing
