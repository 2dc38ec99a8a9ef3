// Whole plays through the headless driver, as a player makes them: two lives in one run, a game
// left between the last birthday and its "Next", the continue offer's ways out, shop previews
// and the privacy control on every screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DriverPlay.h"
#include "foundation/Settings.h"
#include "foundation/catalogue/PlaceablesDataSet.h"
#include "home/BabyRoomManager.h"
#include "home/HomeScreenManager.h"
#include "home/ItemsSelectionWidget.h"
#include "home/Material.h"
#include "home/PlacebleObjectProcessor.h"
#include "level/AssetsManager.h"
#include "level/LevelAccess.h"
#include "level/LevelInstanceManager.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/characters/CharacterFraming.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/placeables/PlaceableObject.h"
#include "services/AnalyticsManager.h"

namespace sprout {
namespace {

using Cat = PlaceableObjectCategory;
using Id = PlaceableObjectID;

class PlayScenarios : public DriverPlay {
  protected:
    PlayScenarios() : DriverPlay("sprout_play_") {}

    BabyRoomManager* Room() {
        // Looked up again on every call and null when the room is not found, so callers check the
        // result before using it.
        Object* o = engine_.FindObject("baby_room:Room");
        return o ? o->GetComponent<BabyRoomManager>() : nullptr;
    }
    const PlaceableObject* Shown(Cat category) {
        BabyRoomManager* room = Room();
        if (!room) return nullptr;
        // An object counts as shown only if its processor holds it and its whole parent chain is
        // active. Null therefore means either an empty slot or no room at all.
        for (PlacebleObjectProcessor* p : room->placebleObjectProcessors)
            if (p && p->PlaceableObjectCategory == category && p->active_object &&
                p->active_object->gameObject()->activeInHierarchy())
                return p->active_object;
        return nullptr;
    }
    // False both for an item that is listed but not purchased and for one that is not listed.
    bool Owns(Cat category, Id id) {
        for (const ItemStateDataList& list : Save().placeables_save_data)
            if (list.category == category)
                for (const ItemStateData& item : list.itemStateDataList)
                    if (item.id == id) return item.purchased;
        return false;
    }
    // The room as a new life shows it: every default owned and active, and in place.
    void ExpectTheDefaultsOwnedAndTheRoomFurnished() {
        // The first pair names its type, and the bare braces after it take theirs from it.
        for (auto [category, id] : {std::pair{Cat::BED, Id::BED_CRIB},
                                    {Cat::CARPET, Id::CARPET_ROUND},
                                    {Cat::WALLPAPER, Id::WALLPAPER_NORMAL},
                                    {Cat::CLOCK, Id::CLOCK_1},
                                    {Cat::CLOTHING, Id::CLOTHES_COWBOI}}) {
            SCOPED_TRACE(ToString(id));
            EXPECT_TRUE(Owns(category, id));
            const ItemStateData* active = Save().GetActivePlaceable(category);
            // Fatal, because the next line reads through the pointer. It also ensures that the
            // slot checks further down find an active item for their category.
            ASSERT_NE(active, nullptr);
            EXPECT_EQ(active->id, id);
        }
        // The worn outfit is stored apart from the active clothing item, so the two are checked
        // separately.
        EXPECT_EQ(Save().current_character.outfit, Id::CLOTHES_COWBOI);
        // Only these three are looked for as objects in a slot. The clothing was checked through
        // the outfit above, and the wallpaper is checked below as the texture on the wall
        // material.
        for (Cat category : {Cat::BED, Cat::CARPET, Cat::CLOCK}) {
            const PlaceableObject* shown = Shown(category);
            ASSERT_NE(shown, nullptr) << "nothing in the room's " << ToString(category) << " slot";
            EXPECT_EQ(shown->object_id, Save().GetActivePlaceable(category)->id);
        }
        BabyRoomManager* room = Room();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->walls_material->GetTexture(room->wall_texture_id), room->normal_wallpaper);
    }
};

TEST_F(PlayScenarios, TwoWholeLivesInOneRunEndWithTheDefaultsOwnedAndTheRoomFurnished) {
    // Given before the boot: it waits for the ad network, so no interstitial interrupts the lives.
    Json fill = Run("ad_fill interstitial 0");
    // Fatal, since an interstitial in the middle of a life would break the order of taps that
    // follows.
    ASSERT_TRUE(fill["ok"].get<bool>()) << fill.dump();
    EXPECT_EQ(fill["applies"], "when the ad network starts");
    for (int life = 1; life <= 2; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
        ExpectTheDefaultsOwnedAndTheRoomFurnished();
        ASSERT_TRUE(TapWhenReady(kPlay));
        // Together with level 0 this makes nineteen levels in each life.
        for (int age = 1; age <= 18; ++age) {
            SCOPED_TRACE("age " + std::to_string(age));
            ASSERT_NO_FATAL_FAILURE(PlayLevel(age));
            // No Play tap follows age 18: the next level played is level 0 of the new life, either
            // in the next round of the loop or after it.
            if (age < 18) {
                ASSERT_TRUE(TapWhenReady(kPlay));
            }
        }
        // The fill set before the boot must still be in force after a whole life, or the run was
        // not free of interstitials as intended.
        EXPECT_EQ(Run("ad_state")["fill"]["interstitial"], 0.0);
        EXPECT_EQ(Save().current_level_index, 0) << "the grown-up child's story starts over";
        EXPECT_EQ(Save().coin_count, 100);
    }
    // The third life's first birthday: home again, furnished as on the first day.
    ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
    ExpectTheDefaultsOwnedAndTheRoomFurnished();
}

// A new player's baby looks the same in the first level and at home at 0: the same body and the
// same clothes (the wardrobe's default is worn from the first level on, a baby's romper).
TEST_F(PlayScenarios, TheBabyAtHomeAtZeroIsDressedAsInTheFirstLevel) {
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0)));
    LevelInstanceManager* section = LevelAccess::ActiveSection();
    ASSERT_NE(section, nullptr);
    const CharacterWidget* in_level = section->main_character.get();
    ASSERT_NE(in_level, nullptr);
    ASSERT_NE(in_level->body_skinned_mesh_renderer, nullptr);
    const std::string level_clothes = in_level->body_skinned_mesh_renderer->sprite;
    const bool level_dressed = in_level->body_skinned_mesh_renderer->enabled();
    EXPECT_EQ(Save().current_character.outfit, Id::NONE) << "nothing is worn in the save before the home";

    ASSERT_TRUE(TapWhenReady("level_0:Canvas/HomeButton"));
    ASSERT_TRUE(Wait("tappable " + std::string(kPlay)));
    BabyRoomManager* room = Room();
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->main_character, nullptr);
    const SpriteRenderer* at_home = room->main_character->body_skinned_mesh_renderer;
    ASSERT_NE(at_home, nullptr);
    EXPECT_EQ(Save().current_character.outfit, Id::CLOTHES_COWBOI);
    EXPECT_TRUE(level_dressed);
    EXPECT_TRUE(at_home->enabled());
    EXPECT_EQ(at_home->sprite, level_clothes);
    EXPECT_EQ(level_clothes, "items/CLOTHES_COWBOI.baby.svg");
}

// From the first question's answer to the second question, frame by frame: the view never shows
// two sets side by side, the move to the kitchen passes under a full cover, and the child is
// on the screen in every frame the cover leaves open.
TEST_F(PlayScenarios, AMoveToTheNextSetFadesThroughACoverAndNeverShowsASeam) {
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0)));
    LevelInstanceManager* first = LevelAccess::ActiveSection();
    ASSERT_TRUE(TapWhenReady(Answer(0, 0)));
    AssetsManager* assets = LevelAccess::Assets();
    ASSERT_NE(assets, nullptr);
    bool covered = false;
    int frames = 0;
    for (; frames < 60 * 30 && LevelAccess::ActiveSection() == first; ++frames) {
        Run("frames 1");
        const Json check = Run("layout_check");
        for (const Json& p : check["problems"]) EXPECT_NE(p["kind"], "seam") << p.dump();
        const Image* cover = assets->section_fade.get();
        const bool shown = cover && cover->gameObject()->activeInHierarchy();
        if (shown && cover->color.a >= 0.999f) covered = true;
        if (shown && cover->color.a > 0.5f) continue;
        // The child of the set in view: the first one's, or after the cut the next one's.
        bool child_in_view = false;
        std::string where;
        for (LevelInstanceManager* section : {first, first->next_level_section.get()})
            if (const CharacterWidget* child = section ? section->main_character.get() : nullptr)
                if (auto box = ChildFaceAndUpperBody(*child)) {
                    const Rect r = OnCanvas(*box, CameraView::Current());
                    child_in_view |= r.x >= 0.f && r.x + r.width <= 1080.f && r.y >= 0.f && r.y + r.height <= 1920.f;
                    where += " " + std::to_string(r.x) + ", " + std::to_string(r.y) + ";";
                }
        EXPECT_TRUE(child_in_view) << "frame " << frames << ": the children's faces are at" << where;
    }
    EXPECT_NE(LevelAccess::ActiveSection(), first) << "the level never moved on";
    EXPECT_TRUE(covered) << "the move was not made under a full cover";
    EXPECT_FALSE(assets->section_fade->gameObject()->activeInHierarchy()) << "the cover is gone again";

    // Between questions the check holds the child in view too: a child staged off the side of
    // the view is reported.
    LevelInstanceManager* second = LevelAccess::ActiveSection();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->main_character.get(), nullptr);
    second->main_character->gameObject()->transform.local_position.x += 5.f;
    Run("frames 2");  // the rig follows its root in the next update
    bool reported = false;
    const Json check = Run("layout_check");
    for (const Json& p : check["problems"])
        reported |= p["kind"] == "covers_character" && p["path"] == "camera" && p["other"] == "child";
    EXPECT_TRUE(reported) << "a child out of view went unreported";
}

TEST_F(PlayScenarios, AGameLeftAfterTheLastBirthdayStartsTheNewLifeAtTheNextBoot) {
    // Index 19 is the state between the last answer and "Next". The coins, the bed and the queued
    // gift must go, while the haptics, rating and policy flags must stay.
    SaveData left = Record(19, 4321);
    left.haptics_enabled = true;
    left.rate_us_yes = true;
    left.PurchasePlaceable(Cat::BED, Id::BED_BOX, true);
    left.gifts_to_grant = {GiftGroup{GiftID::CONSOLE_playstation, GiftID::CONSOLE_playstation_SPECIAL}};
    ASSERT_NO_FATAL_FAILURE(StartFrom(left));
    ASSERT_TRUE(Wait("scene level_0")) << Scene();
    // Reads the written file rather than the record in memory, so the fresh start is known to have
    // been saved before any level is played.
    const Json file = Run("save_file")["record"];
    EXPECT_EQ(file["current_level_index"], 0);
    EXPECT_EQ(file["coin_count"], 100);
    EXPECT_TRUE(file["gifts_to_grant"].empty());
    // Empty, not filled with defaults: those are expected only after the first level has been
    // played, at the end of this test.
    EXPECT_TRUE(file["placeables_save_data"].empty()) << "items start over";
    EXPECT_EQ(file["haptics_enabled"], true) << "the player's settings are kept";
    EXPECT_EQ(file["rate_us_yes"], true);
    EXPECT_EQ(file["privacy_policy_accepted"], true);
    // The new life's first birthday is age 1, in a furnished room.
    ASSERT_NO_FATAL_FAILURE(PlayLevel(0));
    EXPECT_EQ(Save().current_level_index, 1);
    ExpectTheDefaultsOwnedAndTheRoomFurnished();
}

TEST_F(PlayScenarios, TheLastBirthdayQueuesNoGift) {
    ASSERT_NO_FATAL_FAILURE(StartFrom(Record(18, 100)));
    // A child of 18 starts at home, and Play opens the level of that age.
    ASSERT_TRUE(TapWhenReady(kPlay));
    ASSERT_TRUE(Wait("scene level_18")) << Scene();
    // Stops after the last answer, without tapping "Next", because going on would start a new life
    // and reset the index checked below.
    ASSERT_NO_FATAL_FAILURE(AnswerEveryQuestion(18));
    EXPECT_EQ(Save().current_level_index, 19);
    EXPECT_TRUE(Run("save_file")["record"]["gifts_to_grant"].empty()) << "age 18 has no gift to queue";
}

TEST_F(PlayScenarios, TheFirstTimeFlowEndsOnlyWhileAnalyticsIsActive) {
    ASSERT_TRUE(Wait("scene level_0"));
    // The flag is static and so shared by the whole process. Only the answering runs with it off.
    AnalyticsManager::analytics_manager_activated = false;  // as before the analytics manager woke
    Run("events");
    ASSERT_NO_FATAL_FAILURE(AnswerEveryQuestion(0));
    AnalyticsManager::analytics_manager_activated = true;
    const Json events = Run("events")["events"];
    ASSERT_FALSE(events.empty()) << "the level's own events are there";
    for (const Json& e : events) {
        // The search runs over the compact dump, which puts no space after a colon, so the flag is
        // found at whatever depth it sits in the event.
        EXPECT_EQ(e.dump().find("\"ftue_complete_flag\":true"), std::string::npos) << e.dump();
        EXPECT_EQ(e.dump().find("Level Complete"), std::string::npos) << e.dump();
    }
    EXPECT_FALSE(Save().ftue_flow_handled) << "the flow is still open for analytics to hear its end";
}

// ------------------------------------------------------------------ the continue offer

class ContinueWaysOut : public PlayScenarios {
  protected:
    // A careless parent empties a meter in the first level.
    void FailTheFirstLevel() {
        // 450 coins are more than the 200 a coin continue costs, so an unchanged balance cannot be
        // explained by a lack of coins.
        ASSERT_NO_FATAL_FAILURE(StartFrom(Record(0, 450)));
        ASSERT_TRUE(Wait("scene level_0"));
        ASSERT_NO_FATAL_FAILURE(FailTheLevel(0));
    }
    static std::string Offer(const std::string& button) { return Level(0) + kContinueWindow + button; }
    // Reads the balance from the written file. Tests compare it with the record in memory, so a
    // charge that reached only one of them is noticed.
    int FileCoins() { return Run("save_file")["record"]["coin_count"].get<int>(); }
};

TEST_F(ContinueWaysOut, AfterNoThanksTheCoinButtonTakesNothing) {
    ASSERT_NO_FATAL_FAILURE(FailTheFirstLevel());
    ASSERT_TRUE(TapWhenReady(Offer("NoThanksButton"), 5));
    // The window takes a moment to close; the coin button is still under the finger.
    Json late = Run("tap " + Offer("CoinsButton"));
    // The tap has to be accepted here. Had it been refused, the unchanged balance below would say
    // nothing about what the button does while the window closes.
    EXPECT_TRUE(late["ok"].get<bool>()) << "the closing window still takes the tap: " << late.dump();
    ASSERT_TRUE(Wait("scene baby_room", 10)) << Scene();
    EXPECT_EQ(Save().coin_count, 450);
    EXPECT_EQ(FileCoins(), 450);
}

TEST_F(ContinueWaysOut, AfterAVideoContinueNeitherCoinsNorNoThanksDoAnything) {
    ASSERT_NO_FATAL_FAILURE(FailTheFirstLevel());
    // Decides how the next video ends, so it comes before the tap that starts one.
    Run("ad_next grant");
    ASSERT_TRUE(TapWhenReady(Offer("VideoButton")));
    ASSERT_TRUE(Wait("ad_idle", 60));
    // The video ended with its reward: the offer closes and the level is reloaded.
    Run("tap " + Offer("CoinsButton"));
    // The replies to these two taps are ignored: they may land or be refused, and only their
    // effect on the level and the coins matters.
    Run("tap " + Offer("NoThanksButton"));
    // An answer that can be tapped shows that the level is being played again. A late "No thanks"
    // that took effect would have led home instead.
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0), 15)) << "the level did not resume";
    EXPECT_EQ(Scene(), "level_0");
    EXPECT_EQ(Save().coin_count, 450) << "a video continue is free";
    EXPECT_EQ(FileCoins(), 450);
}

TEST_F(ContinueWaysOut, TheCoinContinuePaysOnce) {
    ASSERT_NO_FATAL_FAILURE(FailTheFirstLevel());
    ASSERT_TRUE(TapWhenReady(Offer("CoinsButton")));
    // Neither extra tap has to be accepted. If one did count, a second charge would leave 50 coins
    // and a video would keep the ads from being idle.
    Run("tap " + Offer("CoinsButton"));
    Run("tap " + Offer("VideoButton"));
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0), 15)) << "the level did not resume";
    // With a limit of 0 this asks for the state at this moment rather than waiting for a video to
    // finish.
    EXPECT_TRUE(Wait("ad_idle", 0)) << "no video was started";
    // One charge of 200: 450 - 200 = 250.
    EXPECT_EQ(Save().coin_count, 250);
    EXPECT_EQ(FileCoins(), 250);
}

// ------------------------------------------------------------------ shop previews

class ShopPreview : public PlayScenarios {
  protected:
    static std::string Shop(const char* which, const std::string& rest) {
        // For example, "RoomShop" with "Panel/CloseButton" gives
        // "baby_room:HomeCanvas/RoomShop/Window/Panel/CloseButton".
        return std::string("baby_room:HomeCanvas/") + which + "/Window/" + rest;
    }
    static std::string Item(const char* which, int i) {
        // The number is the item's place on the shown shelf, the same index that FirstItemPaidBy
        // returns.
        return Shop(which, "Panel/Shelf/Items/ItemButton_" + std::to_string(i));
    }
    ItemsSelectionWidget* Widget(const char* which) {
        Object* o = engine_.FindObject("baby_room:HomeSystems");
        HomeScreenManager* home = o ? o->GetComponent<HomeScreenManager>() : nullptr;
        if (!home) return nullptr;
        // Any name other than "RoomShop" selects the clothes shop. Wrapping it in a string
        // compares the text and not the pointers.
        return std::string(which) == "RoomShop" ? home->itemsSelectionWidget : home->clothesItemsSelectionWidget;
    }
    // Opens the shop at the shelf of `category`, for a grown-up child to whom every item is open.
    void OpenShop(const char* which, const char* button, Cat category) {
        // This sets the starting save, so OpenShop has to be the first step of a test.
        ASSERT_NO_FATAL_FAILURE(StartFrom(Record(18, 100)));
        ASSERT_TRUE(TapWhenReady(std::string("baby_room:HomeCanvas/HomeScreen/") + button));
        ItemsSelectionWidget* shop = Widget(which);
        ASSERT_NE(shop, nullptr);
        const auto& shelves = shop->placeablesDataSet->placeables_list;
        // The tab number is the shelf's position in the data set, so the tests name a category and
        // do not depend on the order of the shelves.
        int tab = -1;
        for (size_t t = 0; t < shelves.size(); ++t)
            if (shelves[t].category == category) tab = static_cast<int>(t);
        ASSERT_GE(tab, 0) << "no shelf for " << ToString(category);
        // With a default on the shelf, ending a preview could bring that item back. Without one,
        // the tests can expect an empty slot.
        ASSERT_EQ(shelves[tab].default_placeable, nullptr) << "the case wants a shelf without a default";
        // The first shelf opens by itself; its tab is the one that cannot be tapped.
        if (tab != 0) {
            ASSERT_TRUE(TapWhenReady(Shop(which, "Panel/Tabs/Tab_" + std::to_string(tab))));
        }
        ASSERT_TRUE(Wait("tappable " + Item(which, 0)));
    }
    // The shown shelf's first item paid for that way, or -1.
    int FirstItemPaidBy(const char* which, PurchaseMethod method) {
        // Reads the shelf of the active tab, so the shop must already be open at the wanted
        // category.
        ItemsSelectionWidget* shop = Widget(which);
        const auto& items = shop->placeablesDataSet->placeables_list[shop->ACTIVE_TAB_INDEX].placeables;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] && items[i]->purchase_method == method) return static_cast<int>(i);
        return -1;
    }
    PlaceableObject* Hat() {
        BabyRoomManager* room = Room();
        // Null when the child wears no hat, and also when the room or the child is not found.
        return room && room->main_character ? room->main_character->current_hat : nullptr;
    }
};

TEST_F(ShopPreview, AHatTriedOnLeavesWhenTheDialogClosesOrTheVideoEndsEarly) {
    ASSERT_NO_FATAL_FAILURE(OpenShop("ClothesShop", "EditClothesButton", Cat::HAT));
    const int coin_hat = FirstItemPaidBy("ClothesShop", PurchaseMethod::coin);
    ASSERT_GE(coin_hat, 0);
    ASSERT_TRUE(TapWhenReady(Item("ClothesShop", coin_hat)));
    ASSERT_NE(Hat(), nullptr) << "the preview shows the hat";
    // Closes the purchase dialog without buying, while the shop itself stays open for the second
    // try.
    ASSERT_TRUE(TapWhenReady(Shop("ClothesShop", "ConfirmPurchase/Panel/CloseButton")));
    EXPECT_EQ(Hat(), nullptr) << "no hat is active: the child wears none again";

    const int video_hat = FirstItemPaidBy("ClothesShop", PurchaseMethod::video);
    ASSERT_GE(video_hat, 0);
    ASSERT_TRUE(TapWhenReady(Item("ClothesShop", video_hat)));
    ASSERT_NE(Hat(), nullptr);
    // Has to be set before the Buy tap, which starts the video.
    Run("ad_next close_early");
    ASSERT_TRUE(TapWhenReady(Shop("ClothesShop", "ConfirmPurchase/Panel/BuyButton")));
    ASSERT_TRUE(Wait("ad_idle", 60));
    // Ads being idle is not enough: the shop's own close button must be reachable again before the
    // outcome is read.
    ASSERT_TRUE(Wait("tappable " + Shop("ClothesShop", "Panel/CloseButton")));
    EXPECT_EQ(Hat(), nullptr) << "closed early: nothing bought, nothing worn";
    // The hat has to be gone from the save as well as from the child's head.
    EXPECT_EQ(Save().GetActivePlaceable(Cat::HAT), nullptr);
    ASSERT_TRUE(TapWhenReady(Shop("ClothesShop", "Panel/CloseButton")));
    ASSERT_TRUE(Wait("tappable " + std::string(kPlay)));
    // Checked once more at home, because closing the shop must not put the preview back on.
    EXPECT_EQ(Hat(), nullptr);
}

// A shop's window stands over the menu bar: the bar and its buttons go while it is open (no edge
// of them showing round the window, no Play under it) and come back when it closes.
TEST_F(ShopPreview, TheMenuBarGivesWayToAShopAndComesBackAfter) {
    struct Case {
        const char* shop;
        const char* button;
        Cat category;
    };
    for (Case c :
         {Case{"ClothesShop", "EditClothesButton", Cat::HAT}, Case{"RoomShop", "EditRoomButton", Cat::BIG_BEAR}}) {
        SCOPED_TRACE(c.shop);
        ASSERT_NO_FATAL_FAILURE(OpenShop(c.shop, c.button, c.category));
        const Json ui = Run("ui");
        for (const Json& e : ui["ui"]) {
            const std::string path = e.value("path", "");
            EXPECT_FALSE(path.ends_with("HomeScreen/MenuBar") || path.ends_with("HomeScreen/PlayButton") ||
                         path.ends_with("HomeScreen/EditRoomButton") || path.ends_with("HomeScreen/EditClothesButton"))
                << path << " shows while the shop is open";
        }
        ASSERT_TRUE(TapWhenReady(Shop(c.shop, "Panel/CloseButton")));
        EXPECT_TRUE(Wait("tappable " + std::string(kPlay)));
    }
}

// The purchase dialog at the largest text size: the child trying the item on above the shop's
// window is not dimmed (the dim stays on the window), the dialog covers the window's title and shelf, "Back" and the
// price read at one size; the layout check finds nothing (the dialog covering the shelf is what it is for).
TEST_F(ShopPreview, ThePurchaseDialogLaysOutCleanAndLeavesTheChildBright) {
    Run("pref text_size 150");
    ASSERT_NO_FATAL_FAILURE(OpenShop("ClothesShop", "EditClothesButton", Cat::HAT));
    const int hat = FirstItemPaidBy("ClothesShop", PurchaseMethod::coin);
    ASSERT_GE(hat, 0);
    ASSERT_TRUE(TapWhenReady(Item("ClothesShop", hat)));
    ASSERT_TRUE(Wait("tappable " + Shop("ClothesShop", "ConfirmPurchase/Panel/BuyButton")));
    const Json check = Run("layout_check");
    EXPECT_TRUE(check["problems"].empty()) << check["problems"].dump(1);
    std::optional<Rect> dim, window;
    auto rect = [](const Json& r) {
        return Rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    };
    const Json ui = Run("ui");
    for (const Json& e : ui["ui"]) {
        const std::string path = e.value("path", "");
        if (path.ends_with("ClothesShop/Window/ConfirmPurchase")) dim = rect(e["rect"]);
        if (path.ends_with("ClothesShop/Window/Panel")) window = rect(e["rect"]);
    }
    ASSERT_TRUE(dim && window);
    EXPECT_LE(dim->y + dim->height, window->y + window->height + 1.f) << "the dim reaches above the shop's window";
}

TEST_F(ShopPreview, ABearTriedInTheRoomLeavesWhenTheDialogCloses) {
    ASSERT_NO_FATAL_FAILURE(OpenShop("RoomShop", "EditRoomButton", Cat::BIG_BEAR));
    // The slot is empty beforehand, so a bear seen after the tap can only come from the preview.
    ASSERT_EQ(Shown(Cat::BIG_BEAR), nullptr);
    const int bear = FirstItemPaidBy("RoomShop", PurchaseMethod::coin);
    ASSERT_GE(bear, 0);
    ASSERT_TRUE(TapWhenReady(Item("RoomShop", bear)));
    ASSERT_NE(Shown(Cat::BIG_BEAR), nullptr) << "the preview shows the bear";
    ASSERT_TRUE(TapWhenReady(Shop("RoomShop", "ConfirmPurchase/Panel/CloseButton")));
    EXPECT_EQ(Shown(Cat::BIG_BEAR), nullptr);
    ASSERT_TRUE(TapWhenReady(Shop("RoomShop", "Panel/CloseButton")));
    ASSERT_TRUE(Wait("tappable " + std::string(kPlay)));
    EXPECT_EQ(Shown(Cat::BIG_BEAR), nullptr) << "nor after the shop closed";
}

// ------------------------------------------------------------------ the privacy control

class PrivacyControl : public PlayScenarios {
  protected:
    void SetUp() override {
        // Settings are shared by the whole process, so the current ones are kept for TearDown. The
        // changed copy is set before the base SetUp so that it is already in place when the game
        // starts.
        saved_settings_ = Settings::Current();
        Settings consent = saved_settings_;
        consent.ads["consent_dialog_state"] = "applies";
        Settings::Set(consent);
        PlayScenarios::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the game is taken down while its own settings still hold, and the
        // earlier ones come back after that.
        PlayScenarios::TearDown();
        Settings::Set(saved_settings_);
    }
    static constexpr const char* kFlow = "DontDestroyOnLoad:GlobalSystems/ConsentCanvas/ConsentFlow/";
    Settings saved_settings_;

    // Every control, text and meter on screen that the reopen control overlaps, by path.
    std::vector<std::string> WhatTheReopenControlCovers() {
        const Json ui = Run("ui")["ui"];
        std::optional<Json> reopen;
        for (const Json& e : ui)
            if (e["path"] == std::string(kFlow) + "ReopenCanvas/ReopenButton") reopen = e;
        if (!reopen) return {"(the reopen control is not shown)"};
        if (reopen->contains("covered_by")) return {};  // under an open window, which covers it
        const Json& r = (*reopen)["rect"];
        std::vector<std::string> under;
        for (const Json& e : ui) {
            const std::string path = e["path"];
            const Json& o = e["rect"];
            const bool backdrop = o[2].get<float>() * o[3].get<float>() > 0.4f * 1080.f * 1920.f;
            const bool shows_something =
                e.contains("interactable") || e.contains("fill") || !e.value("text", std::string()).empty();
            if (path.starts_with(kFlow) || !shows_something || backdrop) continue;
            const bool overlap = o[0].get<float>() < r[0].get<float>() + r[2].get<float>() &&
                                 r[0].get<float>() < o[0].get<float>() + o[2].get<float>() &&
                                 o[1].get<float>() < r[1].get<float>() + r[3].get<float>() &&
                                 r[1].get<float>() < o[1].get<float>() + o[3].get<float>();
            if (overlap) under.push_back(path + " " + o.dump());
        }
        return under;
    }
};

TEST_F(PrivacyControl, TheReopenControlCoversNothingOnAnyScreen) {
    // Consent declined: the control stays on screen for the rest of the run.
    ASSERT_TRUE(TapWhenReady(std::string(kFlow) + "Page0/Panel/ManageButton"));
    ASSERT_TRUE(TapWhenReady(std::string(kFlow) + "Page2/Panel/AdvertisingToggle"));
    ASSERT_TRUE(TapWhenReady(std::string(kFlow) + "Page2/Panel/AcceptButton"));
    ASSERT_TRUE(TapWhenReady(std::string(kFlow) + "Page3/Panel/KeepButton"));
    Run("ad_fill interstitial 0");
    using Screens = std::vector<std::string>;
    const auto expect_clear = [&](const std::string& screen) {
        EXPECT_EQ(WhatTheReopenControlCovers(), Screens{}) << screen;
        // Nor does it lie over the edge of a window (a window's backdrop goes over it).
        const Json problems = Run("layout_check")["problems"];
        for (const Json& p : problems)
            EXPECT_EQ(p["path"].get<std::string>().find("ReopenButton"), std::string::npos) << screen << ": " << p;
    };
    // The first level with its question, the continue offer and the birthday window.
    ASSERT_TRUE(Wait("tappable " + Answer(0, 0)));
    expect_clear("question");
    ASSERT_NO_FATAL_FAILURE(FailTheLevel(0));
    ASSERT_TRUE(Wait("tappable " + Level(0) + kContinueWindow + "NoThanksButton", 10));
    expect_clear("continue offer");
    Run("ad_next grant");
    ASSERT_TRUE(TapWhenReady(Level(0) + kContinueWindow + "VideoButton"));
    ASSERT_NO_FATAL_FAILURE(AnswerEveryQuestion(0));  // from the failed question on, carefully
    expect_clear("birthday");
    ASSERT_TRUE(TapWhenReady(Next(0)));
    ASSERT_TRUE(Wait("tappable " + Level(0) + ":RateUsCanvas/RateUs/Window/Panel/NoButton"));
    expect_clear("rating prompt");
    ASSERT_TRUE(TapWhenReady(Level(0) + ":RateUsCanvas/RateUs/Window/Panel/NoButton"));
    ASSERT_TRUE(Wait("tappable GiftSelection:Canvas/Multiple/Choice1Button"));
    expect_clear("gift choice");
    ASSERT_TRUE(TapWhenReady("GiftSelection:Canvas/Multiple/Choice1Button"));
    ASSERT_TRUE(Wait("tappable " + std::string(kPlay), 60));
    expect_clear("home");
    for (const char* shop : {"EditRoomButton", "EditClothesButton", "TopBar/OptionsButton"}) {
        ASSERT_TRUE(TapWhenReady(std::string("baby_room:HomeCanvas/HomeScreen/") + shop));
        Run("game_time 1");
        expect_clear(shop);
        // Each window closes with its own close control.
        const Json ui = Run("ui")["ui"];
        for (const Json& e : ui) {
            const std::string path = e["path"];
            if (path.ends_with("/Panel/CloseButton") && e.value("interactable", false) && !e.contains("covered_by")) {
                ASSERT_TRUE(TapWhenReady(path));
                break;
            }
        }
        ASSERT_TRUE(Wait("tappable " + std::string(kPlay), 5)) << shop << " did not close";
    }
}

}  // namespace
}  // namespace sprout
