// A save written by a newer build, with identifiers this build does not know, is played and
// saved again: the unknown numbers come back in the file exactly as they went in.
#include <filesystem>

#include "GameDriverHarness.h"
#include "platform/services/FileIO.h"

namespace sprout {
namespace {

class SaveFromNewerBuild : public GameDriverHarness {
  protected:
    SaveFromNewerBuild() : GameDriverHarness("sprout_newer_save_") {}

    // Category 13, hat 205, item 900 and gift 650 do not exist here.
    static constexpr const char* kNewerSave = R"({
        "privacy_policy_accepted": true, "current_level_index": 2, "coin_count": 500,
        "current_character": {"gender": 0, "outfit": 300, "hat": 205},
        "placeables_save_data": [
            {"category": 13, "active_item": {"id": 900, "purchased": true, "hidden": false},
             "itemStateDataList": [{"id": 900, "purchased": true, "hidden": false}]},
            {"category": 5, "active_item": {"id": 205, "purchased": true, "hidden": false},
             "itemStateDataList": [{"id": 205, "purchased": true, "hidden": false}]}],
        "gifts_to_indicate": [650],
        "unlocked_gifts": [650, 1]})";

    void BeforeBoot() override {
        const std::string path = (std::filesystem::path(data_dir_) / "newer.json").string();
        ASSERT_TRUE(WriteWholeFile(path, kNewerSave));
        std::string error;
        ASSERT_TRUE(UseStartingSave(path, &error)) << error;
    }
};

TEST_F(SaveFromNewerBuild, UnknownNumbersSurviveAPlayedRoundTrip) {
    Run("step 3");
    ASSERT_EQ(Run("scene")["active"], "baby_room");
    // A save moment in the room: the options menu's haptics toggle writes the record.
    ASSERT_TRUE(Run("tap baby_room:HomeCanvas/HomeScreen/TopBar/OptionsButton")["ok"]);
    Run("step 1");
    Json tap = Run("tap baby_room:HomeCanvas/OptionsMenu/Panel/HapticsToggle");
    ASSERT_TRUE(tap["ok"].get<bool>()) << tap.dump();
    Run("step 1");

    Json file = Run("save_file");
    ASSERT_TRUE(file["ok"].get<bool>()) << file.dump();
    const Json& record = file["record"];
    EXPECT_EQ(record["haptics_enabled"], true);  // the file is the one just written
    EXPECT_EQ(record["current_character"]["hat"], 205);
    // The shelves this build has gained their default items; the two lists read are kept as read.
    auto list_of = [&](int category) {
        for (const Json& list : record["placeables_save_data"])
            if (list["category"] == category) return list;
        return Json();
    };
    EXPECT_EQ(list_of(13),
              Json::parse(R"({"category": 13, "active_item": {"id": 900, "purchased": true, "hidden": false},
        "itemStateDataList": [{"id": 900, "purchased": true, "hidden": false}]})"));
    EXPECT_EQ(list_of(5)["active_item"]["id"], 205);
    EXPECT_EQ(record["unlocked_gifts"], Json::parse("[650, 1]"));
    EXPECT_EQ(record["gifts_to_indicate"], Json::parse("[650]"));
}

}  // namespace
}  // namespace sprout
