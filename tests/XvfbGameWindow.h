#pragma once
// The real game window on a virtual X display, clicked with xdotool as a player would, and read
// back through its own screenshot key (F12). Waits are on what the screen shows, never on time
// alone, so a loaded machine only makes them slower.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LevelZeroPlan.h"

namespace sprout {

class XvfbGameWindow {
  public:
    using Clock = std::chrono::steady_clock;
    using Shot = level_zero::Shot;

    static bool Available() {
        return level_zero::Shell("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && echo yes") ==
               "yes";
    }

    // `work` holds the display's files, the game's log and the data folder `work/data`;
    // screenshots are copied to `shots`.
    XvfbGameWindow(std::filesystem::path work, std::filesystem::path shots)
        : work_(std::move(work)), shots_(std::move(shots)) {
        std::filesystem::remove_all(work_);
        std::filesystem::create_directories(work_ / "data");
        std::filesystem::remove_all(shots_);
        std::filesystem::create_directories(shots_);
    }
    ~XvfbGameWindow() {
        if (!game_pid_.empty()) std::system(("kill " + game_pid_ + " 2>/dev/null").c_str());
        std::ofstream(work_ / "done") << "done";
    }
    XvfbGameWindow(const XvfbGameWindow&) = delete;
    XvfbGameWindow& operator=(const XvfbGameWindow&) = delete;

    std::filesystem::path DataDir() const { return work_ / "data"; }

    // Starts a display that lives until this object goes, then the game on it with `options`
    // (after --quiet --data-dir --size 540x960); fails the test when either never comes.
    void Start(const std::string& options) {
        using level_zero::Quote, level_zero::Shell;
        const std::string w = work_.string();
        std::system(("xvfb-run -a -s '-screen 0 540x960x24' sh -c 'echo $DISPLAY $XAUTHORITY > " +
                     Quote(w + "/display") + "; while [ ! -e " + Quote(w + "/done") +
                     " ]; do sleep 0.2; done' >/dev/null 2>&1 &")
                        .c_str());
        std::string display;
        for (int i = 0; i < 100 && display.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::ifstream in(work_ / "display");
            std::getline(in, display);
        }
        ASSERT_FALSE(display.empty()) << "xvfb-run started no display";
        // "DISPLAY XAUTHORITY": the display and the key to it that xvfb-run made.
        const size_t space = display.find(' ');
        env_ = "DISPLAY=" + display.substr(0, space) + " " +
               (space == std::string::npos ? "" : "XAUTHORITY=" + Quote(display.substr(space + 1)) + " ");
        game_pid_ = Shell("cd " + Quote(w) + " && " + env_ + "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                          Quote(std::string(SPROUT_BINARY_DIR) + "/sprout") + " --quiet --data-dir " +
                          Quote(w + "/data") + " --size 540x960 " + options + " >game.log 2>&1 & echo $!");
        ASSERT_FALSE(game_pid_.empty());
        window_ = Shell(env_ + "timeout 20 xdotool search --sync --pid " + game_pid_ + " 2>/dev/null | head -1");
        ASSERT_FALSE(window_.empty()) << "the game window never appeared";
    }

    // Presses F12 (the game's own screenshot key) and reads the new picture back.
    std::unique_ptr<Shot> Screenshot(const std::string& name) {
        const int before = Newest();
        level_zero::Shell(env_ + "xdotool windowfocus --sync " + window_ + " key F12 2>/dev/null");
        for (int i = 0; i < 50 && Newest() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (Newest() == before) return nullptr;
        const std::filesystem::path saved = DataDir() / ("screenshot-" + std::to_string(Newest()) + ".png");
        // The game may still be writing it (a loaded machine): read it again until it decodes.
        auto shot = std::make_unique<Shot>(saved.string());
        for (int i = 0; i < 40 && !shot->ok(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            shot = std::make_unique<Shot>(saved.string());
        }
        std::filesystem::copy_file(saved, shots_ / (name + ".png"), std::filesystem::copy_options::overwrite_existing);
        return shot;
    }
    // A click at a canvas point (the window shows the 1080 x 1920 canvas at half size).
    void Click(level_zero::Point p) {
        const int x = static_cast<int>(p.x * 0.5f), y = static_cast<int>((1920.f - p.y) * 0.5f);
        level_zero::Shell(env_ + "xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
                          std::to_string(y) + " click 1 2>/dev/null");
    }
    // Screenshots until one satisfies `pred`, for at most `seconds`.
    bool WaitFor(const std::string& name, const std::function<bool(const Shot&)>& pred, int seconds) {
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        int n = 0;
        while (Clock::now() < until) {
            auto s = Screenshot(name + "-" + std::to_string(++n));
            if (s && s->ok() && pred(*s)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }
    // Closes the window as the desktop does (the game hears a quit) and waits for the game to
    // end; false when it is still running after `seconds`.
    bool Close(int seconds) {
        if (game_pid_.empty()) return true;
        std::system(("kill -TERM " + game_pid_ + " 2>/dev/null").c_str());
        const auto until = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < until) {
            if (std::system(("kill -0 " + game_pid_ + " 2>/dev/null").c_str()) != 0) {
                game_pid_.clear();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

  private:
    int Newest() const {
        int most = 0;
        for (const auto& f : std::filesystem::directory_iterator(DataDir())) {
            const std::string n = f.path().filename().string();
            if (n.starts_with("screenshot-") && n.ends_with(".png")) most = std::max(most, std::atoi(n.c_str() + 11));
        }
        return most;
    }

    std::filesystem::path work_, shots_;
    std::string env_, window_, game_pid_;
};

}  // namespace sprout
