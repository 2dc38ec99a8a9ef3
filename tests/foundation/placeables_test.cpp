/*
 * Checks how catalogue defaults reach a save record, how catalogue JSON is read or refused, and
 * how a placed object is shown and hidden. The fixture loads the decoration and skin catalogues
 * and runs their defaults step on a record the test supplies, with a counter in place of a file
 * write. That step remembers finished work in the static PlaceablesDataSet::defaults_setup, so the
 * fixture empties it around each test; otherwise one test's run would turn the next one's step
 * into nothing. The other tests build their own objects or hand JSON text straight to the loader.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ScratchDataDir.h"
#include "foundation/SaveDataManager.h"
#include "foundation/catalogue/PlaceablesDataSet.h"
#include "foundation/catalogue/PlaceablesDataSetLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/FileIO.h"
#include "platform/services/Paths.h"
#include "presentation/effects/ObjectRevealWidget.h"
#include "presentation/placeables/ClothesPlaceableObject.h"

namespace sprout {
namespace {

class PlaceablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlaceablesDataSet::defaults_setup.clear();
        Log::SetEcho(false);
        // A failed load leaves its reason in error. ASSERT_TRUE then returns from SetUp before the
        // results are dereferenced below, and gtest skips the test body.
        auto decorations = PlaceablesDataSetLoader::LoadDecorations(&error);
        ASSERT_TRUE(decorations) << error;
        auto skins = PlaceablesDataSetLoader::LoadSkins(&error);
        ASSERT_TRUE(skins) << error;
        rooms = std::move(*decorations);
        clothes = std::move(*skins);
    }
    void TearDown() override { PlaceablesDataSet::defaults_setup.clear(); }

    // Runs the defaults step of both catalogues the way the home scene does: room first.
    void RunDefaults(SaveData& save) {
        // The order shows in the save: lists are appended as shelves are visited, so swapping
        // these calls would put CLOTHING first.
        rooms.SaveAllDefaults(save, [&] { ++writes; });
        clothes.SaveAllDefaults(save, [&] { ++writes; });
    }

    std::string error;
    PlaceablesDataSet rooms, clothes;
    // Sums the callback's calls over both data sets; a test that counts only a later run has to
    // reset it.
    int writes = 0;
};

TEST_F(PlaceablesTest, FirstStartOwnsAndActivatesEveryDefaultAndWritesOncePerDataSet) {
    SaveData save;
    RunDefaults(save);
    // The callback runs once per data set, not once per shelf: five defaults are granted with two
    // calls.
    EXPECT_EQ(writes, 2);
    std::vector<PlaceableObjectCategory> stored;
    for (const auto& list : save.placeables_save_data) stored.push_back(list.category);
    for (const auto* set : {&rooms, &clothes}) {
        for (const auto& shelf : set->placeables_list) {
            const bool has_list = save.GetIndexForCategory(shelf.category) != -1;
            if (!shelf.default_placeable) {
                EXPECT_FALSE(has_list) << ToString(shelf.category) << " has no default and stores nothing";
                continue;
            }
            const auto& def = *shelf.default_placeable;
            EXPECT_TRUE(save.GetPlaceableSaveState(def.object_category, def.object_id).purchased);
            // GetActivePlaceable gives null when nothing is active, so this has to stop the test
            // before the dereference.
            ASSERT_NE(save.GetActivePlaceable(def.object_category), nullptr);
            EXPECT_EQ(save.GetActivePlaceable(def.object_category)->id, def.object_id);
        }
    }
    // Categories are stored in visiting order: the room's shelves, then the clothes'.
    EXPECT_EQ(stored,
              (std::vector<PlaceableObjectCategory>{PlaceableObjectCategory::BED, PlaceableObjectCategory::CARPET,
                                                    PlaceableObjectCategory::WALLPAPER, PlaceableObjectCategory::CLOCK,
                                                    PlaceableObjectCategory::CLOTHING}));
    // Activating a CLOTHING item also dresses the character, so the outfit follows the default
    // without a step of its own.
    EXPECT_EQ(save.current_character.outfit,
              clothes.FindShelf(PlaceableObjectCategory::CLOTHING)->default_placeable->object_id);
    EXPECT_EQ(save.current_character.hat, PlaceableObjectID::NONE);  // the hat shelf has no default
    // Two entries for five stored lists: the finished mark is one category per data set. HAT is
    // listed although its shelf stored nothing, so the mark does not depend on a granted default.
    EXPECT_EQ(PlaceablesDataSet::defaults_setup,
              (std::vector<PlaceableObjectCategory>{PlaceableObjectCategory::BED, PlaceableObjectCategory::HAT}));
}

TEST_F(PlaceablesTest, SecondVisitInTheSameRunChangesAndWritesNothing) {
    SaveData save;
    RunDefaults(save);
    save.SetActivePlaceable(PlaceableObjectCategory::CARPET, PlaceableObjectID::CARPET_PUZZLE);
    // Taken after the carpet change, so the comparison below also covers what the player picked
    // between the two runs.
    const Json before = save.ToJson();
    writes = 0;
    RunDefaults(save);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(save.ToJson(), before);
    EXPECT_TRUE(rooms.IsDefaultsSetUp());
    EXPECT_TRUE(clothes.IsDefaultsSetUp());
}

TEST_F(PlaceablesTest, ThePlayersOwnBedStaysActiveAndTheDefaultIsStillOwned) {
    SaveData save;
    // The last argument makes the box bed active as well as owned. The defaults step must then
    // leave the active bed alone and only add ownership of the crib.
    save.PurchasePlaceable(PlaceableObjectCategory::BED, PlaceableObjectID::BED_BOX, true);
    RunDefaults(save);
    EXPECT_EQ(save.GetActivePlaceable(PlaceableObjectCategory::BED)->id, PlaceableObjectID::BED_BOX);
    EXPECT_TRUE(save.GetPlaceableSaveState(PlaceableObjectCategory::BED, PlaceableObjectID::BED_CRIB).purchased);
    EXPECT_TRUE(save.GetPlaceableSaveState(PlaceableObjectCategory::BED, PlaceableObjectID::BED_BOX).purchased);
}

TEST_F(PlaceablesTest, ANewRunRegrantsOnlyWhatTheSaveLost) {
    SaveData save;
    RunDefaults(save);
    PlaceablesDataSet::defaults_setup.clear();  // the next application start
    // CLOTHING is stored last of the five lists, so pop_back removes exactly that one and leaves
    // the four room lists.
    save.placeables_save_data.pop_back();       // the clothing list got lost
    RunDefaults(save);
    EXPECT_EQ(save.GetActivePlaceable(PlaceableObjectCategory::CLOTHING)->id, PlaceableObjectID::CLOTHES_COWBOI);
    // Five again: the lost list is back and the four surviving ones were not added a second time.
    EXPECT_EQ(save.placeables_save_data.size(), 5u);
}

TEST_F(PlaceablesTest, TheStepWritesTheSaveFileThroughTheManager) {
    // Declared outside the inner block, so both managers are destroyed before the directory object
    // is.
    ScratchDataDir dir("sprout_placeables_");
    {
        SaveDataManager manager;
        // With no record or callback passed in, the step works through the live manager, so one
        // must be constructed first.
        rooms.SaveAllDefaults();
        EXPECT_TRUE(FileExists(SaveDataManager::SaveFilePath()));
        // The second manager starts with a record of its own, so the bed it reports comes from the
        // file and not from the first manager's memory.
        SaveDataManager reread;
        reread.loadGame();
        EXPECT_EQ(reread.save_data.GetActivePlaceable(PlaceableObjectCategory::BED)->id, PlaceableObjectID::BED_CRIB);
    }
}

TEST(ClothesPlaceableObject, MaterialByAgeBand) {
    ClothesPlaceableObject c;
    c.material = "baby";
    c.pre_teen_material = "pre_teen";
    c.teen_material = "teen";
    c.young_adult_material = "young_adult";
    // The bands are up to 4, 5 to 9, 10 to 15, and from 16 on. Both ages beside each edge are
    // listed, so moving a bound by one year fails here.
    const std::pair<int, const char*> cases[] = {{0, "baby"},     {4, "baby"},         {5, "pre_teen"},
                                                 {9, "pre_teen"}, {10, "teen"},        {12, "teen"},
                                                 {15, "teen"},    {16, "young_adult"}, {18, "young_adult"}};
    for (auto [age, expected] : cases) EXPECT_EQ(c.GetMaterial(age), expected) << "age " << age;
    EXPECT_TRUE(Log::Contains("GetMaterial 18"));
}

TEST(PlaceablesDataSetLoader, RejectsBrokenCataloguesNamingThePlace) {
    // A valid bed item used in two cases: next to a default that names a different bed, and twice
    // in one list for the duplicate check.
    const std::string item = R"({"object_category": "BED", "object_id": "BED_CRIB"})";
    struct Case {
        std::string text;
        // A fragment of the message, enough to tell this mistake from the others.
        std::string expected;
    } cases[] = {
        {R"({"category": "decoration", "placeables_list": []})", "at least one shelf"},
        {R"({"category": "room", "placeables_list": [{"category": "BED", "placeables": []}]})",
         "unknown PlaceablesDataSetCategory"},
        {R"({"category": "decoration", "placeables_list": [{"category": "BED", "placeables": [{"object_category": "CARPET", "object_id": "BED_CRIB"}]}]})",
         "placeables_list[0] (BED).placeables[0] (BED_CRIB): \"object_category\" CARPET differs"},
        {R"({"category": "decoration", "placeables_list": [{"category": "BED", "default_placeable": "BED_BOX", "placeables": [)" +
             item + "]}]}",
         "\"default_placeable\" BED_BOX is not one of the shelf's items"},
        {R"({"category": "decoration", "placeables_list": [{"category": "BED", "placeables": [{"object_id": "BED_KING"}]}]})",
         "unknown PlaceableObjectID value \"BED_KING\""},
        {R"({"category": "decoration", "placeables_list": [{"category": "BED", "placeables": [)" + item + "," + item +
             "]}]}",
         "listed twice"},
        {R"({"category": "decoration", "placeables_list": [{"category": "BED", "placeables": [{"object_id": "BED_CRIB", "price": -5}]}]})",
         "(BED_CRIB).price: expected a whole number from 0 to 1000000, found number -5"},
        {R"({"category": "decoration", "placeables_list": [{"category": "BED", "category_color": [2, 0, 0], "placeables": []}]})",
         "category_color"},
        {R"({"category": "decoration", "placeables_list": [{"category": "BED", "placeables": [{"object_id": 1, "purchase_method": "gems"}]}]})",
         "unknown PurchaseMethod"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(PlaceablesDataSetLoader::FromText(c.text, "test.json", &err)) << c.text;
        // The source name passed to FromText has to appear in the message, because the JSON text
        // does not say which catalogue it came from.
        EXPECT_NE(err.find("test.json: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

TEST(PlaceablesDataSetLoader, ReadsNamesOrNumbersAndFillsTheIdText) {
    std::string err;
    // Enumerations may be numbers or names: 1 is skin, 5 is HAT and 202 is HAT_FEZ, the same item
    // the list gives by name. The item leaves out object_category and takes it from its shelf.
    auto set = PlaceablesDataSetLoader::FromText(
        R"({"category": 1, "placeables_list": [{"category": 5, "default_placeable": 202,
            "placeables": [{"object_id": "HAT_FEZ", "price": 0, "purchase_method": 2, "unlockable_after_level": 3,
                            "display_name": "kept for later"}]}]})",
        "test.json", &err);
    ASSERT_TRUE(set) << err;
    EXPECT_EQ(set->category, PlaceablesDataSetCategory::skin);
    // The file gives the default as a bare id, yet the result carries the level and purchase
    // method of the listed item, so the loader resolves the id against the shelf's list.
    const auto& def = *set->placeables_list[0].default_placeable;
    EXPECT_EQ(def.object_category, PlaceableObjectCategory::HAT);
    EXPECT_EQ(def.object_id_string, "HAT_FEZ");
    EXPECT_EQ(def.purchase_method, PurchaseMethod::video);
    EXPECT_EQ(def.unlockable_after_level, 3);
}

TEST(PlaceableObject, ActivateReplaysTheRevealAndShowsTheEffectOnlyWhenAnimated) {
    Time::Reset();
    Engine engine;
    Object* item = Object::Create("BED_BOX");
    Object* art = Object::Create("art", item);
    Object* effect = Object::Create("sparkles", item);
    effect->SetActive(false);
    auto* reveal = item->AddComponent<ObjectRevealWidget>();
    // The reveal scales the child, not the item, which is why the scale checks below read art's
    // transform.
    reveal->thing_to_scale = art;
    reveal->end_scale = glm::vec3(1.f);
    auto* placeable = item->AddComponent<PlaceableObject>();
    placeable->my_object_reveal_widget = reveal;
    placeable->reveal_effect = effect;
    engine.RunFrames(40);

    placeable->Deactivate();
    EXPECT_FALSE(item->activeSelf());
    // No frame runs between this call and the checks, so without animation the art must be at its
    // end scale at once.
    placeable->Activate(false);
    EXPECT_TRUE(item->activeSelf());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(art->transform.local_scale, glm::vec3(1.f));

    // The item is already active, so the reveal has to restart on the call itself and not on the
    // object being switched on. The scale drops to 0 and is back at 1 after 0.6 seconds of run
    // time.
    placeable->Activate(true);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(art->transform.local_scale, glm::vec3(0.f));
    engine.RunFor(0.6);
    EXPECT_EQ(art->transform.local_scale, glm::vec3(1.f));

    // The effect has an active flag of its own. Deactivate must clear it too, or a later
    // Activate(false) would bring the sparkles back with the item.
    placeable->Deactivate();
    EXPECT_FALSE(item->activeSelf());
    EXPECT_FALSE(effect->activeSelf());
}

}  // namespace
}  // namespace sprout
