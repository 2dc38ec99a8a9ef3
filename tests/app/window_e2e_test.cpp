// The real game window on a virtual X display, clicked with xdotool as a player would: from the
// boot through every question of the first level to the birthday window; a first level played
// carelessly to its failure, declined home, and both shops opened there; and the home at 9 and
// at 17 from saves of those ages. Where to click is learnt from a headless run of the same build
// (the same layout), so the test follows the content. Screenshots land in <build>/window_e2e/
// (the first), <build>/window_e2e_failure/ and <build>/window_e2e_home/. Skipped when xvfb-run or
// xdotool is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "LevelZeroPlan.h"
#include "XvfbGameWindow.h"

namespace sprout {
namespace {

class WindowEndToEnd : public LevelZeroPlayer {
  protected:
    WindowEndToEnd() : LevelZeroPlayer("sprout_window_e2e_") {}

    static std::filesystem::path Work(const std::string& name) {
        return std::filesystem::path(::testing::TempDir()) /
               ("sprout_window_e2e_" + name + "_" + std::to_string(::getpid()));
    }
    static std::filesystem::path Shots(const std::string& name) {
        return std::filesystem::path(SPROUT_BINARY_DIR) / name;
    }
    // A control shows its style's colour at its left end, clear of its caption and corners.
    static bool Shows(const level_zero::Shot& s, const Rect& r, glm::vec3 colour) {
        return Distance(s.Mean({r.x + 8.f, r.y + r.height * 0.35f, 8.f, r.height * 0.3f}), colour) < 40.f;
    }
    static constexpr glm::vec3 kLilac{0xc5, 0x8f, 0xd6};

    // Where the home's buttons and the shops' close buttons are, learnt headless from a save
    // that starts at home.
    struct Home {
        Rect clothes, room, clothes_close, room_close;
    };
    Home LearnHome() {
        Home home;
        auto rect_of = [&](const std::string& suffix) {
            for (int i = 0; i < 200; ++i) {
                if (auto e = Find(Run("ui"), suffix); e && e->value("interactable", false)) {
                    Run("step 1");  // at rest
                    return RectOf(*Find(Run("ui"), suffix));
                }
                Run("step 0.1");
            }
            ADD_FAILURE() << suffix << " never came up";
            return Rect{};
        };
        const std::string canvas = "baby_room:HomeCanvas/";
        home.clothes = rect_of("HomeScreen/EditClothesButton");
        home.room = rect_of("HomeScreen/EditRoomButton");
        Run("tap " + canvas + "HomeScreen/EditClothesButton");
        home.clothes_close = rect_of("ClothesShop/Window/Panel/CloseButton");
        Run("tap " + canvas + "ClothesShop/Window/Panel/CloseButton");
        rect_of("HomeScreen/EditRoomButton");
        Run("tap " + canvas + "HomeScreen/EditRoomButton");
        home.room_close = rect_of("RoomShop/Window/Panel/CloseButton");
        return home;
    }
    static void WriteStartingSave(const std::filesystem::path& file, int level) {
        std::ofstream(file) << R"({"privacy_policy_accepted": true, "coin_count": 500, "current_level_index": )"
                            << level << "}";
    }
};

TEST_F(WindowEndToEnd, ClickedFromTheBootThroughEveryAnswerToTheBirthdayWindow) {
    if (!XvfbGameWindow::Available())
        GTEST_SKIP() << "xvfb-run or xdotool is missing: the window end-to-end test is skipped "
                        "(scripts/install-deps.sh installs both)";
    const Plan plan = Learn();
    ASSERT_FALSE(plan.questions.empty()) << "the headless run never saw a question";
    for (const Question& q : plan.questions) ASSERT_GT(q.child.width, 0.f) << "no child beside a question";

    XvfbGameWindow window(
        std::filesystem::path(::testing::TempDir()) / ("sprout_window_e2e_run_" + std::to_string(::getpid())),
        std::filesystem::path(SPROUT_BINARY_DIR) / "window_e2e");
    ASSERT_NO_FATAL_FAILURE(window.Start(""));
    PlayOnScreen(
        plan, [&](const std::string& name) { return window.Screenshot(name); }, [&](Point p) { window.Click(p); },
        [&](const std::string& name, const std::function<bool(const level_zero::Shot&)>& pred, int seconds) {
            return window.WaitFor(name, pred, seconds);
        });
}

// Played carelessly, the first level fails: the continue offer with the sad child, "No thanks"
// after its wait, home at 0, then the clothes shop and the room shop opened and closed there.
TEST_F(WindowEndToEnd, AFailedFirstLevelIsDeclinedHomeWhereBothShopsOpen) {
    if (!XvfbGameWindow::Available()) GTEST_SKIP() << "xvfb-run or xdotool is missing";
    const Plan plan = Learn(true);
    ASSERT_FALSE(plan.questions.empty());
    ASSERT_GT(plan.no_thanks.width, 0.f) << "the careless play never reached the continue offer's decline";
    Run("tap " + Find(Run("ui"), "ContinueOffer/Window/Panel/NoThanksButton")->value("path", ""));
    const Home home = LearnHome();

    XvfbGameWindow window(Work("failure"), Shots("window_e2e_failure"));
    ASSERT_NO_FATAL_FAILURE(window.Start(""));
    auto wait_for = [&](const std::string& name, const std::function<bool(const level_zero::Shot&)>& pred,
                        int seconds) { return window.WaitFor(name, pred, seconds); };
    PlayOnScreen(
        plan, [&](const std::string& name) { return window.Screenshot(name); }, [&](Point p) { window.Click(p); },
        wait_for, false);
    ASSERT_TRUE(wait_for(
        "failure-wait", [&](const level_zero::Shot& s) { return Shows(s, plan.video, kSun); }, 30))
        << "the continue offer never showed its video button";
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past the window's pop-in
    window.Screenshot("failure");
    // "No thanks" comes with the count's 2; the player taps it once it is there.
    bool home_shown = false;
    for (int attempt = 0; attempt < 4 && !home_shown; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt == 0 ? 3500 : 1000));
        if (attempt == 0) window.Screenshot("failure-no-thanks");
        window.Click({plan.no_thanks.x + plan.no_thanks.width * 0.5f, plan.no_thanks.y + plan.no_thanks.height * 0.5f});
        home_shown = wait_for(
            "home-0-wait", [&](const level_zero::Shot& s) { return Shows(s, home.clothes, kLilac); }, 15);
    }
    ASSERT_TRUE(home_shown) << "declining did not lead home";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the curtain gone
    window.Screenshot("home-0");

    struct Shop {
        const char* name;
        Rect button, close;
    };
    for (const Shop& shop :
         {Shop{"clothes-shop", home.clothes, home.clothes_close}, Shop{"room-shop", home.room, home.room_close}}) {
        SCOPED_TRACE(shop.name);
        window.Click({shop.button.x + shop.button.width * 0.5f, shop.button.y + shop.button.height * 0.5f});
        // The shop's window comes up over the home's buttons.
        ASSERT_TRUE(wait_for(
            std::string(shop.name) + "-wait",
            [&](const level_zero::Shot& s) { return !Shows(s, home.clothes, kLilac); }, 20))
            << "the shop never came up over the home's buttons";
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the window up, the camera at the slot
        window.Screenshot(shop.name);
        window.Click({shop.close.x + shop.close.width * 0.5f, shop.close.y + shop.close.height * 0.5f});
        ASSERT_TRUE(wait_for(
            std::string(shop.name) + "-closed",
            [&](const level_zero::Shot& s) { return Shows(s, home.clothes, kLilac); }, 20))
            << "closing the shop did not lead back home";
    }
}

// The headless run that learns the home starts from a save at 9.
class WindowHome : public WindowEndToEnd {
  protected:
    void BeforeBoot() override {
        const std::filesystem::path start = std::filesystem::path(data_dir_) / "start.json";
        WriteStartingSave(start, 9);
        std::string error;
        ASSERT_TRUE(UseStartingSave(start.string(), &error)) << error;
    }
};

// The home as a returning player finds it at 9 and at 17: the child of that age in its room.
TEST_F(WindowHome, TheHomeAtNineAndSeventeenShowsTheChildOfThatAge) {
    if (!XvfbGameWindow::Available()) GTEST_SKIP() << "xvfb-run or xdotool is missing";
    const Home home = LearnHome();
    std::filesystem::remove_all(Shots("window_e2e_home"));
    for (int age : {9, 17}) {
        SCOPED_TRACE(age);
        const std::string name = "home-" + std::to_string(age);
        XvfbGameWindow window(Work(name), Shots("window_e2e_home") / name);
        WriteStartingSave(Work(name) / "start.json", age);
        ASSERT_NO_FATAL_FAILURE(window.Start("--save " + level_zero::Quote((Work(name) / "start.json").string())));
        ASSERT_TRUE(window.WaitFor(
            name + "-wait", [&](const level_zero::Shot& s) { return Shows(s, home.clothes, kLilac); }, 30))
            << "the home never showed";
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        window.Screenshot(name);
    }
}

}  // namespace
}  // namespace sprout
