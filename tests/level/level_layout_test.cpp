// The level's UI stands where content/ui/level_layout.json puts it: a rect moved in the file is
// moved on the player's screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameDriverHarness.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;

class LevelLayoutFile : public GameDriverHarness {
  protected:
    LevelLayoutFile() : GameDriverHarness("sprout_level_layout") {}

    // The shipped content with the coin panel and the home button placed elsewhere.
    void BeforeBoot() override {
        content_ = fs::path(data_dir_) / "content";
        fs::copy(fs::path(SPROUT_SOURCE_DIR) / "content", content_, fs::copy_options::recursive);
        const fs::path file = content_ / "ui/level_layout.json";
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        Json layout = Json::parse(text.str());
        layout["hud"]["coin_panel"] = Json::parse(R"({"anchor": [1, 1], "position": [-300, -400], "size": [200, 80]})");
        layout["hud"]["home_button"] =
            Json::parse(R"({"anchor": [0, 1], "position": [200, -500], "size": [150, 120]})");
        std::ofstream(file, std::ios::trunc) << layout.dump(2);
        Paths::SetContentDir(content_.string());
    }
    void TearDown() override {
        GameDriverHarness::TearDown();
        Paths::SetContentDir("");
    }

    // The coin panel placed at `position` in the copied file.
    void MoveCoinPanel(const char* position) {
        const fs::path file = content_ / "ui/level_layout.json";
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        Json layout = Json::parse(text.str());
        layout["hud"]["coin_panel"]["position"] = Json::parse(position);
        std::ofstream(file, std::ios::trunc) << layout.dump(2);
    }

    fs::path content_;
};

TEST_F(LevelLayoutFile, ARectMovedInTheFileIsMovedOnScreen) {
    ASSERT_TRUE(Run(std::string("wait_until tappable ") + kAnswers + "0 60")["ok"].get<bool>());
    // Canvas rects [x, y, width, height], y up: from the anchor at the top right (1080, 1920) and
    // the top left (0, 1920) to each rect's centre.
    const auto coins = Element("level_0:Canvas/CoinPanel");
    ASSERT_TRUE(coins);
    EXPECT_EQ((*coins)["rect"], Json::parse("[680.0, 1480.0, 200.0, 80.0]"));
    const auto home = Element("level_0:Canvas/HomeButton");
    ASSERT_TRUE(home);
    EXPECT_EQ((*home)["rect"], Json::parse("[125.0, 1360.0, 150.0, 120.0]"));
    // The player still reaches it there.
    EXPECT_TRUE(Run("tap level_0:Canvas/HomeButton")["ok"].get<bool>());
}

// A level's layout is kept between builds while its file is unchanged, and read again once it
// is edited: an author moving a rect sees it moved at the next level without a restart.
TEST_F(LevelLayoutFile, AFileEditedWhileTheGameRunsIsReadAtTheNextBuild) {
    ASSERT_TRUE(Run(std::string("wait_until tappable ") + kAnswers + "0 60")["ok"].get<bool>());
    MoveCoinPanel("[-250, -600]");
    ASSERT_TRUE(Run("tap level_0:Canvas/HomeButton")["ok"].get<bool>());
    ASSERT_TRUE(Run("wait_until tappable baby_room:HomeCanvas/HomeScreen/PlayButton 60")["ok"].get<bool>());
    ASSERT_TRUE(Run("tap baby_room:HomeCanvas/HomeScreen/PlayButton")["ok"].get<bool>());
    ASSERT_TRUE(Run(std::string("wait_until tappable ") + kAnswers + "0 60")["ok"].get<bool>());
    const auto coins = Element("level_0:Canvas/CoinPanel");
    ASSERT_TRUE(coins);
    EXPECT_EQ((*coins)["rect"], Json::parse("[730.0, 1280.0, 200.0, 80.0]"));
}

}  // namespace
}  // namespace sprout
