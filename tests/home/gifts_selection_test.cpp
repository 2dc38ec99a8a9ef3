// The gift catalogue, the gift places and the "GiftSelection" scene, on a test engine with a
// stand-in boot and scripted ads.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "home/gifts/GiftPlaceableObject.h"
#include "home/gifts/GiftSelectionScene.h"
#include "home/gifts/GiftSelectionWidget.h"
#include "level/LevelTestSupport.h"
#include "platform/services/AssetLoader.h"
#include "platform/services/LocalizationTable.h"
#include "presentation/global/GiftManager.h"

namespace sprout {
namespace {

// Goes through the table by age to collect the gifts on offer, then through the members of GiftID
// to check that each one except NONE was collected exactly once. A new GiftID therefore needs a
// slot in the table, an SVG under art/gifts and a "gift_" text before this passes.
TEST(GiftCatalogue, ShippedTableCoversEveryAgeAndEveryGiftOnce) {
    GiftManager m;
    std::vector<std::string> problems;
    // The message is only evaluated when the load fails, so front() is not called on the empty
    // list that a good load leaves.
    ASSERT_TRUE(m.LoadFromFile(Paths::ContentDir() + "/gifts/gifts.json", &problems)) << problems.front();
    ASSERT_EQ(m.boy_gift_lists.size(), 1u);
    EXPECT_EQ(m.boy_gift_lists[0].giftGroups.size(), 19u) << "ages 0 to 18";
    // A multiset, so that a gift listed under two ages counts 2 and fails the check for exactly 1;
    // a plain set would hide the duplicate.
    std::multiset<GiftID> seen;
    for (int age = 0; age <= 18; ++age) {
        auto g = m.GetGiftGroup(Gender::boy, age);
        ASSERT_TRUE(g) << age;
        // Age 18 must have a group like the others, but that group may go without a special gift.
        if (age < 18) {
            EXPECT_NE(g->special, GiftID::NONE) << "age " << age << " offers a gift";
        }
        for (GiftID id : {g->normal, g->special})
            if (id != GiftID::NONE) seen.insert(id);
    }
    for (const auto& member : Members<GiftID>()) {
        if (member.value == GiftID::NONE) continue;
        EXPECT_EQ(seen.count(member.value), 1u) << member.name;
        EXPECT_TRUE(std::filesystem::exists(Paths::ContentDir() + "/art/gifts/" + std::string(member.name) + ".svg"));
        EXPECT_TRUE(LocalizationTable::Get("gift_" + std::string(member.name))) << member.name << " has a name";
    }
    // Lookups past either end give nullopt and are not clamped to the nearest age: 19 and -1 lie
    // just outside 0 to 18.
    EXPECT_EQ(m.GetGiftGroup(Gender::boy, 19), std::nullopt);
    EXPECT_EQ(m.GetGiftGroup(Gender::boy, -1), std::nullopt);
    EXPECT_EQ(m.GetGiftGroup(Gender::girl, 0), std::nullopt);
}

// The second group has two faults, an unknown gift and a wrong age, so a single load must report
// both and not stop at the first.
TEST(GiftCatalogue, BrokenEntriesAreReportedWithTheirPlaceAndKeepNothing) {
    GiftManager m;
    std::vector<std::string> problems;
    // The first group leaves its age out and draws no complaint. The second says 5 but sits at
    // index 1, so an age that is given has to equal its index.
    Json bad = Json::parse(R"({"boy_gift_lists": [{"giftGroups": [
        {"normal": "DINO_stegosaurus"}, {"age": 5, "special": "UNICORN"}]}]})");
    EXPECT_FALSE(m.LoadFromJson(bad, "gifts.json", &problems));
    ASSERT_EQ(problems.size(), 2u);
    // Only the start is compared, because the message goes on to list the valid names and that
    // list changes with each new gift.
    EXPECT_TRUE(
        problems[0].starts_with("gifts.json: boy_gift_lists[0].giftGroups[1].special: unknown GiftID value "
                                "\"UNICORN\"; expected one of NONE, "))
        << problems[0];
    EXPECT_EQ(problems[1], "gifts.json: boy_gift_lists[0].giftGroups[1].age: must be 1, its place in the list");
    // The valid first group is discarded along with the broken one: a failed load leaves no
    // half-filled list.
    EXPECT_TRUE(m.boy_gift_lists.empty());
}

// Reading a gift back from an address needs the gift folder, a real gift name and the suffix
// together. A path that climbs out of the folder, NONE, an empty name and a different folder all
// give nullopt.
TEST(GiftPlace, AddressesComeOnlyFromGiftNames) {
    EXPECT_EQ(GiftPlaceableObject::AssetURLFor(GiftID::DINO_stegosaurus), "Assets/Gifts/DINO_stegosaurus.prefab");
    EXPECT_EQ(GiftPlaceableObject::GiftOfAssetURL("Assets/Gifts/FISH_shark.prefab"), GiftID::FISH_shark);
    for (const char* bad : {"Assets/Gifts/../../etc/passwd.prefab", "Assets/Gifts/NONE.prefab", "Assets/Gifts/.prefab",
                            "Assets/Other/FISH_shark.prefab"})
        EXPECT_EQ(GiftPlaceableObject::GiftOfAssetURL(bad), std::nullopt) << bad;
}

// The test engine with a stand-in boot, the gift scene and a home stand-in.
class GiftScene : public ::testing::Test {
  protected:
    // The harness constructor boots the engine and registers a plain "baby_room" of its own, so
    // the gift scenes and this fixture's "baby_room" have to be registered after it.
    void SetUp() override {
        harness_ = std::make_unique<testing::LevelHarness>();
        RegisterGiftScenes(engine());
        engine().RegisterScene("baby_room", [this](Scene&) { return ++home_loads_, true; });
    }
    // The asset loader is reached through static calls and does not end with the harness. It is
    // reset separately, after the engine's objects are gone, so that one test's loads do not carry
    // over into the next.
    void TearDown() override {
        harness_.reset();
        AssetLoader::Reset();
    }
    Engine& engine() { return harness_->engine; }
    SaveData& save() { return harness_->save(); }
    testing::ScriptedAds& ads() { return *harness_->ads; }
    // Looked up on each call because the scene is loaded anew for each group it offers; a pointer
    // from an earlier run must not be used after the reload. Null when the scene's object is not
    // there.
    GiftSelectionWidget* widget() {
        Object* o = engine().FindObject("GiftSelection:GiftSystems");
        return o ? o->GetComponent<GiftSelectionWidget>() : nullptr;
    }
    void Open() {
        engine().LoadScene("GiftSelection");
        engine().RunFrames(3);  // built, started, models loaded
    }
    // The harness returns the game seconds that passed, 0 when the condition holds at once and -1
    // on a timeout, hence the comparison with 0.
    bool RunUntil(const std::function<bool()>& pred, double limit = 5.0) {
        return harness_->RunUntil(pred, limit) >= 0;
    }
    bool Home() { return engine().ActiveSceneName() == "baby_room"; }
    // Asks for the whole hierarchy, so a button that is active itself but sits under a hidden
    // panel counts as not shown.
    bool Shown(const Ref<GenericButton>& b) { return b && b->gameObject()->activeInHierarchy(); }

    std::unique_ptr<testing::LevelHarness> harness_;
    int home_loads_ = 0;
};

// Each choice takes one group off the queue, and the scene repeats while groups remain. The first
// group is settled with the free gift and the second with a video, which covers both kinds of
// choice and both ways out of the scene.
TEST_F(GiftScene, TwoQueuedGroupsRunTheSceneTwiceThenGoHome) {
    save().gifts_to_grant = {{GiftID::DINO_stegosaurus, GiftID::DINO_stegosaurus_SPECIAL},
                             {GiftID::VEHICLE_bike, GiftID::VEHICLE_bike_SPECIAL}};
    Open();
    GiftSelectionWidget* w = widget();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->multiple_options_panel->activeSelf());
    EXPECT_FALSE(w->single_option_panel->activeSelf());
    ASSERT_TRUE(w->normal_gift_placeable_object->has_been_loaded) << "models come through the asset loader";
    EXPECT_EQ(w->normal_gift_placeable_object->loaded_game_object->name(), "DINO_stegosaurus");
    EXPECT_EQ(w->special_gift_placeable_object->loaded_game_object->name(), "DINO_stegosaurus_SPECIAL");
    EXPECT_EQ(w->normal_name_text->text, "Toy stegosaurus");

    w->choice_1->OnPointerClick({});  // the free gift
    EXPECT_EQ(save().gifts_to_indicate, std::vector<GiftID>{GiftID::DINO_stegosaurus});
    // Reads the file and not the save in memory, with no frame run since the click: of two queued
    // groups one is left on disk already.
    ASSERT_EQ((*SaveDataManager::ReadFileJson(nullptr))["gifts_to_grant"].size(), 1u)
        << "chosen and removed in one save";
    // The widget may be missing while the scene changes, so it is fetched and checked on every
    // frame; the bike tells the new run from the old one.
    ASSERT_TRUE(RunUntil([&] { return widget() && widget()->gift_group.normal == GiftID::VEHICLE_bike; }))
        << "the scene runs again for the next group";

    w = widget();
    ads().rewarded_responses = {2};  // closed without the reward: the offer stays
    w->choice_2->OnPointerClick({});
    engine().RunFrames(3);
    EXPECT_TRUE(w->choice_2->button_enabled);
    EXPECT_EQ(save().gifts_to_grant.size(), 1u);
    // 1 grants the reward and 2 closes the video, each delivered in a later frame. This time the
    // special gift is taken and the queue runs empty.
    ads().rewarded_responses = {1, 2};
    w->choice_2->OnPointerClick({});
    ASSERT_TRUE(RunUntil([&] { return Home(); }));
    EXPECT_EQ(ads().rewarded_played.back(), "birthday_gift__VEHICLE_bike_SPECIAL");
    EXPECT_EQ(save().gifts_to_indicate, (std::vector<GiftID>{GiftID::DINO_stegosaurus, GiftID::VEHICLE_bike_SPECIAL}));
    EXPECT_TRUE(save().gifts_to_grant.empty());
}

TEST_F(GiftScene, LoneSpecialGiftCanBeDeclinedAfterTwoSeconds) {
    save().gifts_to_grant = {{GiftID::NONE, GiftID::TOY_piggy_bank}};
    Open();
    GiftSelectionWidget* w = widget();
    EXPECT_TRUE(w->single_option_panel->activeSelf());
    EXPECT_TRUE(w->SINGLE_special_gift_placeable_object->has_been_loaded);
    EXPECT_FALSE(Shown(w->no_thanks_button));
    // The two waits bracket the two-second delay: 1.9 s falls short of it and 1.9 + 0.15 = 2.05 s
    // is past it. The frames Open() has already run come on top, which is why the first wait stops
    // well before 2.
    engine().RunFor(1.9);
    EXPECT_FALSE(Shown(w->no_thanks_button));
    engine().RunFor(0.15);
    ASSERT_TRUE(Shown(w->no_thanks_button));
    w->no_thanks_button->OnPointerClick({});
    ASSERT_TRUE(RunUntil([&] { return Home(); }));
    EXPECT_TRUE(save().gifts_to_grant.empty());
    EXPECT_TRUE(save().gifts_to_indicate.empty()) << "declined: forfeited";
}

// Three tries on the same widget: no video ready, a video that fails, and one that pays. The first
// two must leave the button enabled, or the player could not collect the gift on the third.
TEST_F(GiftScene, LoneSpecialGiftComesWithAVideoAndAFailureShowsNothingButRetries) {
    save().gifts_to_grant = {{GiftID::NONE, GiftID::FISH_shark}};
    Open();
    GiftSelectionWidget* w = widget();
    ads().rewarded_ready = false;
    w->collect_single_button->OnPointerClick({});
    EXPECT_TRUE(w->collect_single_button->button_enabled) << "no video ready: try again later";
    ads().rewarded_ready = true;
    // A lone 0 is a failed video, with no closing response after it; two frames give that one
    // answer time to arrive.
    ads().rewarded_responses = {0};
    w->collect_single_button->OnPointerClick({});
    engine().RunFrames(2);
    EXPECT_TRUE(w->collect_single_button->button_enabled);
    ads().rewarded_responses = {1, 2};
    w->collect_single_button->OnPointerClick({});
    ASSERT_TRUE(RunUntil([&] { return Home(); }));
    EXPECT_EQ(save().gifts_to_indicate, std::vector<GiftID>{GiftID::FISH_shark});
}

TEST_F(GiftScene, GroupsWithoutASpecialGiftNeverBlockTheQueue) {
    // Empty groups are dropped; a lone free gift is offered in the single layout and taken free.
    save().gifts_to_grant = {{GiftID::NONE, GiftID::NONE}, {GiftID::TOY_rubix_cube, GiftID::NONE}};
    Open();
    // Waits for the run that offers the second group, which shows that the empty one ahead of it
    // was passed over without a click.
    ASSERT_TRUE(RunUntil([&] { return widget() && widget()->LoneGiftIsFree(); }));
    EXPECT_EQ(save().gifts_to_grant.size(), 1u);
    EXPECT_EQ((*SaveDataManager::ReadFileJson(nullptr))["gifts_to_grant"].size(), 1u) << "the drop is saved";
    GiftSelectionWidget* w = widget();
    EXPECT_TRUE(w->single_option_panel->activeSelf());
    // Counted before the click, so that the comparison afterwards covers this gift alone.
    const size_t videos = ads().rewarded_played.size();
    w->collect_single_button->OnPointerClick({});
    ASSERT_TRUE(RunUntil([&] { return Home(); }));
    EXPECT_EQ(ads().rewarded_played.size(), videos) << "a free gift needs no video";
    EXPECT_EQ(save().gifts_to_indicate, std::vector<GiftID>{GiftID::TOY_rubix_cube});

    // An empty group alone: dropped, and home at once.
    save().gifts_to_grant = {{GiftID::NONE, GiftID::NONE}};
    Open();
    EXPECT_TRUE(Home());
    EXPECT_TRUE(save().gifts_to_grant.empty());
}

// The fresh save has nothing queued, and the three frames in Open() are all the time the scene
// gets to leave.
TEST_F(GiftScene, AnEmptyQueueGoesHomeAtOnce) {
    Open();
    EXPECT_TRUE(Home());
}

TEST_F(GiftScene, AGiftLoadThatReturnsNothingTellsTheCallbackAndStaysHidden) {
    // Takes over the gift prefix with a factory that makes nothing, to play a load that fails.
    AssetLoader::RegisterFactory(GiftPlaceableObject::kAssetPrefix, [](std::string_view) { return nullptr; });
    engine().LoadScene("baby_room");
    engine().RunFrames(1);
    Object* o = Object::Create("Place");
    // Hidden from the start, so the last check of this half proves that a failed load does not
    // activate the place.
    o->SetActive(false);
    auto* place = o->AddComponent<GiftPlaceableObject>();
    std::vector<int> states;
    place->SetUp(GiftID::FISH_shark, GiftPlaceableObjectCallback([&](GiftPlaceableObject* p, int32_t s) {
                     EXPECT_EQ(p, place);
                     states.push_back(s);
                 }));
    // SetUp() only starts the load: the flag is up straight away, and the result reaches the
    // callback within the next two frames.
    EXPECT_TRUE(place->loading);
    engine().RunFrames(2);
    EXPECT_EQ(states, std::vector<int>{0});
    EXPECT_FALSE(place->has_been_loaded);
    EXPECT_FALSE(place->loading);
    EXPECT_FALSE(o->activeSelf());

    // A working load reports 1 and leaves the showing to the owner; a second set-up is ignored.
    GiftPlaceableObject::RegisterAssetFactory();
    Object* o2 = Object::Create("Place2");
    auto* place2 = o2->AddComponent<GiftPlaceableObject>();
    states.clear();
    place2->SetUp(GiftID::FISH_shark,
                  GiftPlaceableObjectCallback([&](GiftPlaceableObject*, int32_t s) { states.push_back(s); }));
    engine().RunFrames(2);
    EXPECT_EQ(states, std::vector<int>{1});
    // Names a different gift on purpose: a second load would show in the model's name, and another
    // call of the first callback would make states longer than 1.
    place2->SetUp(GiftID::TOY_piggy_bank, false);
    engine().RunFrames(2);
    EXPECT_EQ(states.size(), 1u);
    EXPECT_EQ(place2->loaded_game_object->name(), "FISH_shark") << "a place loads one gift in its life";
}

}  // namespace
}  // namespace sprout
