// The real game window on a virtual X display, clicked with xdotool as a player would: from the
// boot through every question of the first level to the birthday window. Where to click is
// learnt from a headless run of the same build (the same layout), so the test follows the
// content. Screenshots land in <build>/window_e2e/. Skipped when xvfb-run or xdotool is missing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LevelZeroPlan.h"

namespace sprout {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using level_zero::Point, level_zero::Shot, level_zero::Shell, level_zero::Quote;

class WindowEndToEnd : public LevelZeroPlayer {
  protected:
    WindowEndToEnd() : LevelZeroPlayer("sprout_window_e2e_") {}
};

TEST_F(WindowEndToEnd, ClickedFromTheBootThroughEveryAnswerToTheBirthdayWindow) {
    if (Shell("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && echo yes") != "yes")
        GTEST_SKIP() << "xvfb-run or xdotool is missing: the window end-to-end test is skipped "
                        "(scripts/install-deps.sh installs both)";
    const Plan plan = Learn();
    ASSERT_FALSE(plan.questions.empty()) << "the headless run never saw a question";
    for (const Question& q : plan.questions) ASSERT_GT(q.child.width, 0.f) << "no child beside a question";

    const fs::path work = fs::path(::testing::TempDir()) / ("sprout_window_e2e_run_" + std::to_string(::getpid()));
    const fs::path shots = fs::path(SPROUT_BINARY_DIR) / "window_e2e";
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::remove_all(shots);
    fs::create_directories(shots);

    // A virtual display that lives until the test touches `done`.
    const std::string w = work.string();
    std::system(("xvfb-run -a -s '-screen 0 540x960x24' sh -c 'echo $DISPLAY $XAUTHORITY > " + Quote(w + "/display") +
                 "; while [ ! -e " + Quote(w + "/done") + " ]; do sleep 0.2; done' >/dev/null 2>&1 &")
                    .c_str());
    std::string display;
    for (int i = 0; i < 100 && display.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(work / "display");
        std::getline(in, display);
    }
    struct Finish {
        std::string dir, game_pid;
        ~Finish() {
            if (!game_pid.empty()) std::system(("kill " + game_pid + " 2>/dev/null").c_str());
            std::ofstream(dir + "/done") << "done";
        }
    } finish{w, ""};
    ASSERT_FALSE(display.empty()) << "xvfb-run started no display";
    // "DISPLAY XAUTHORITY": the display and the key to it that xvfb-run made.
    const size_t space = display.find(' ');
    const std::string env = "DISPLAY=" + display.substr(0, space) + " " +
                            (space == std::string::npos ? "" : "XAUTHORITY=" + Quote(display.substr(space + 1)) + " ");

    finish.game_pid = Shell("cd " + Quote(w) + " && " + env + "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                            Quote(std::string(SPROUT_BINARY_DIR) + "/sprout") + " --quiet --data-dir " +
                            Quote(w + "/data") + " --size 540x960 >game.log 2>&1 & echo $!");
    ASSERT_FALSE(finish.game_pid.empty());
    const std::string window =
        Shell(env + "timeout 20 xdotool search --sync --pid " + finish.game_pid + " 2>/dev/null | head -1");
    ASSERT_FALSE(window.empty()) << "the game window never appeared";

    auto newest = [&] {
        int most = 0;
        for (const auto& f : fs::directory_iterator(work / "data")) {
            const std::string n = f.path().filename().string();
            if (n.starts_with("screenshot-") && n.ends_with(".png")) most = std::max(most, std::atoi(n.c_str() + 11));
        }
        return most;
    };
    // Presses F12 (the game's own screenshot key) and reads the new picture back.
    auto screenshot = [&](const std::string& name) -> std::unique_ptr<Shot> {
        const int before = newest();
        Shell(env + "xdotool windowfocus --sync " + window + " key F12 2>/dev/null");
        for (int i = 0; i < 50 && newest() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (newest() == before) return nullptr;
        const fs::path saved = work / "data" / ("screenshot-" + std::to_string(newest()) + ".png");
        // The game may still be writing it (a loaded machine): read it again until it decodes.
        auto shot = std::make_unique<Shot>(saved.string());
        for (int i = 0; i < 40 && !shot->ok(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            shot = std::make_unique<Shot>(saved.string());
        }
        fs::copy_file(saved, shots / (name + ".png"), fs::copy_options::overwrite_existing);
        return shot;
    };
    auto click = [&](Point p) {
        const int x = static_cast<int>(p.x * 0.5f), y = static_cast<int>((1920.f - p.y) * 0.5f);
        Shell(env + "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
              " click 1 2>/dev/null");
    };
    auto wait_for = [&](const std::string& name, const std::function<bool(const Shot&)>& pred, int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        int n = 0;
        while (Clock::now() < until) {
            auto s = screenshot(name + "-" + std::to_string(++n));
            if (s && s->ok() && pred(*s)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    };
    PlayOnScreen(plan, screenshot, click, wait_for);
}

}  // namespace
}  // namespace sprout
