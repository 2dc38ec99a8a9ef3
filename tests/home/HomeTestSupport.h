#pragma once
// The home scene on a test engine: the boot's global object with the ads controller over a
// simulated network that answers at once, and small fixture catalogues instead of the
// authored ones, so content edits never break these tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/SaveDataManager.h"
#include "foundation/catalogue/PlaceablesDataSet.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "home/BabyRoomManager.h"
#include "home/ConfirmPurchaseWidget.h"
#include "home/HomeScene.h"
#include "home/HomeScreenManager.h"
#include "home/ItemsSelectionWidget.h"
#include "home/Material.h"
#include "home/PlacebleObjectProcessor.h"
#include "home/PurchaseItemButton.h"
#include "platform/engine/Log.h"
#include "platform/engine/VirtualCamera.h"
#include "platform/ui/Label.h"
#include "presentation/characters/CharacterManager.h"
#include "presentation/characters/CharacterWidget.h"
#include "presentation/placeables/PlaceableObject.h"
#include "services/ads_test_support.h"

namespace sprout::testing {

// Room: beds (crib default, box 150, car bed 400 from age 5), carpets (round default, puzzle
// by video, newspapers 120 from age 3), wallpapers (normal default, cats 50).
inline constexpr const char* kFixtureDecorations = R"({"category": "decoration", "placeables_list": [
  {"category": "BED", "default_placeable": "BED_CRIB", "placeables": [
    {"object_id": "BED_CRIB", "sprite": "items/BED_CRIB.svg"},
    {"object_id": "BED_BOX", "sprite": "items/BED_BOX.svg", "price": 150},
    {"object_id": "BED_CAR_RED", "sprite": "items/BED_CAR_RED.svg", "price": 400, "unlockable_after_level": 5}]},
  {"category": "CARPET", "category_color": [0.9, 0.7, 0.6], "default_placeable": "CARPET_ROUND", "placeables": [
    {"object_id": "CARPET_ROUND"},
    {"object_id": "CARPET_PUZZLE", "purchase_method": "video"},
    {"object_id": "CARPET_NEWSPAPERS", "price": 120, "unlockable_after_level": 3}]},
  {"category": "WALLPAPER", "default_placeable": "WALLPAPER_NORMAL", "placeables": [
    {"object_id": "WALLPAPER_NORMAL"}, {"object_id": "WALLPAPER_CATS", "price": 50}]}]})";

// Clothes: hats without a default (fez by video, ranch hat 30), clothing (ranch outfit
// default, hero suit 80).
inline constexpr const char* kFixtureSkins = R"({"category": "skin", "placeables_list": [
  {"category": "HAT", "placeables": [
    {"object_id": "HAT_FEZ", "purchase_method": "video"}, {"object_id": "HAT_COWBOI", "price": 30}]},
  {"category": "CLOTHING", "default_placeable": "CLOTHES_COWBOI", "placeables": [
    {"object_id": "CLOTHES_COWBOI"}, {"object_id": "CLOTHES_SUPERMAN", "price": 80}]}]})";

class HomeTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        PlaceablesDataSet::defaults_setup.clear();
        std::string error;
        auto rooms = PlaceablesDataSetLoader::FromText(kFixtureDecorations, "fixture decorations", &error);
        auto clothes = PlaceablesDataSetLoader::FromText(kFixtureSkins, "fixture skins", &error);
        ASSERT_TRUE(rooms && clothes) << error;
        HomeScene::UseCatalogues(std::make_shared<PlaceablesDataSet>(*rooms),
                                 std::make_shared<PlaceablesDataSet>(*clothes));
        HomeScene::Register(engine);
        engine.RegisterScene("GiftSelection", [](Scene&) { return ++gift_loads, true; });
        gift_loads = 0;
        engine.RegisterScene("level_{N}", [](Scene& scene) { return last_level = scene.name(), true; });
        last_level.clear();
        Boot();
        // The boot's character templates, as the real boot object carries them.
        gsm->characterManager = gsm->gameObject()->AddComponent<CharacterManager>();
        ASSERT_TRUE(gsm->characterManager->Loaded());
        ASSERT_TRUE(BootedAndLoaded());
        // The boot routes a new player to the first level; the tests start from there.
        ASSERT_TRUE(RunUntil([&] { return !last_level.empty(); }));
        last_level.clear();
    }
    void TearDown() override {
        HomeScene::UseCatalogues(nullptr, nullptr);
        AdsTest::TearDown();
    }

    // Enters the home scene and runs until its menu shows (or `seconds` have passed).
    void EnterHome(double seconds = 2.0) {
        engine.LoadScene("baby_room");
        engine.RunFrames(2);
        home = nullptr;
        if (Object* o = engine.FindObject("HomeSystems")) home = o->GetComponent<HomeScreenManager>();
        ASSERT_NE(home, nullptr);
        room = home->babyRoomManager;
        RunUntil([&] { return MenuShown(); }, seconds);
    }

    bool MenuShown() const {
        return room && room->main_canvas_animator && room->main_canvas_animator->gameObject()->activeInHierarchy();
    }
    int SaveWrites() const {
        int n = 0;
        for (const LogLine& line : Log::Pending()) n += line.text.find("<<SaveGame called>>") != std::string::npos;
        return n;
    }
    PlaceableObjectID Active(PlaceableObjectCategory category) {
        ItemStateData* a = Record().GetActivePlaceable(category);
        return a ? a->id : PlaceableObjectID::NONE;
    }
    bool Owned(PlaceableObjectCategory category, PlaceableObjectID id) {
        return Record().GetPlaceableSaveState(category, id).purchased;
    }
    PlacebleObjectProcessor* Slot(PlaceableObjectCategory category) const {
        for (PlacebleObjectProcessor* p : room->placebleObjectProcessors)
            if (p->PlaceableObjectCategory == category) return p;
        return nullptr;
    }
    PlaceableObject* Shown(PlaceableObjectCategory category) const {
        PlacebleObjectProcessor* slot = Slot(category);
        return slot ? slot->active_object : nullptr;
    }
    ItemsSelectionWidget* RoomShop() const { return home->itemsSelectionWidget; }
    ItemsSelectionWidget* ClothesShop() const { return home->clothesItemsSelectionWidget; }
    ConfirmPurchaseWidget* Dialog(ItemsSelectionWidget* shop) const { return shop->confirmPurchaseWidget; }
    bool DialogOpen(ItemsSelectionWidget* shop) const { return Dialog(shop)->gameObject()->activeSelf(); }

    // Taps an item button of the shown shelf as the player would (the button's click).
    void TapItem(ItemsSelectionWidget* shop, int index) {
        ASSERT_LT(index, static_cast<int>(shop->item_buttons.size()));
        shop->item_buttons[index]->Clicked();
        engine.RunFrames(1);
    }
    void TapTab(ItemsSelectionWidget* shop, int index) {
        ASSERT_LT(index, static_cast<int>(shop->tab_buttons.size()));
        shop->tab_buttons[index]->Clicked();
        engine.RunFrames(1);
    }
    void TapBuy(ItemsSelectionWidget* shop) {
        Dialog(shop)->buy_button->Clicked();
        engine.RunFrames(1);
    }

    static inline int gift_loads = 0;
    static inline std::string last_level;
    HomeScreenManager* home = nullptr;
    BabyRoomManager* room = nullptr;
};

}  // namespace sprout::testing
