// Sprout: a window run (SDL2) or a headless run driven by line commands.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameRegistry.h"
#include "foundation/Settings.h"
#include "platform/driver/HeadlessDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/SdlInput.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/LocalizationTable.h"
#include "platform/services/Paths.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/EventSystem.h"

using namespace sprout;

namespace {

struct Options {
    bool headless = false;
    bool quiet = false;
    std::string commands;    // file of driver commands; empty = stdin
    std::string save;        // start from this save file (encrypted or plain JSON)
    std::string screenshot;  // window run: save a PNG after `frames` frames, then quit
    int frames = 0;
    int width = 540, height = 960;
    std::string renderer = "null";  // headless and autoplay runs: null or sdl
    bool autoplay = false;
    AutoplayOptions play;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: sprout [--headless [--commands FILE]] [--data-dir DIR] [--content-dir DIR]\n"
                 "              [--settings FILE] [--save FILE] [--lang xx] [--seed N] [--quiet] [--size WxH]\n"
                 "              [--screenshot FILE --frames N] [--renderer null|sdl]\n"
                 "       sprout --autoplay careful|careless|random [--seed N] [--lives K] [--renderer null|sdl]\n");
}

bool ParseArgs(int argc, char** argv, Options& o) {
    std::vector<std::string> a(argv + 1, argv + argc);
    for (size_t i = 0; i < a.size(); ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= a.size()) return false;
            out = a[++i];
            return true;
        };
        std::string v;
        if (a[i] == "--headless")
            o.headless = true;
        else if (a[i] == "--quiet")
            o.quiet = true;
        else if (a[i] == "--commands" && value(o.commands))
            continue;
        else if (a[i] == "--screenshot" && value(o.screenshot))
            continue;
        else if (a[i] == "--save" && value(o.save))
            continue;
        else if (a[i] == "--frames" && value(v))
            o.frames = std::atoi(v.c_str());
        else if (a[i] == "--data-dir" && value(v))
            Paths::SetDataDir(v);
        else if (a[i] == "--content-dir" && value(v))
            Paths::SetContentDir(v);
        else if (a[i] == "--settings" && value(v)) {
            if (!Settings::LoadFrom(v)) return false;
        } else if (a[i] == "--lang" && value(v))
            LocalizationTable::SetLanguage(v);
        else if (a[i] == "--seed" && value(v)) {
            o.play.seed = std::strtoull(v.c_str(), nullptr, 10);
            Random::Seed(o.play.seed);
        } else if (a[i] == "--autoplay" && value(v)) {
            o.autoplay = true;
            if (!ParseAutoplayPolicy(v, o.play.policy)) return false;
        } else if (a[i] == "--lives" && value(v)) {
            o.play.lives = std::atoi(v.c_str());
            if (o.play.lives < 1) return false;
        } else if (a[i] == "--renderer" && value(o.renderer))
            continue;
        else if (a[i] == "--size" && value(v)) {
            if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (a[i] == "--help" || a[i] == "-h") {
            return false;
        } else {
            std::fprintf(stderr, "unknown or incomplete option: %s\n", a[i].c_str());
            return false;
        }
    }
    return true;
}

int RunHeadless(Engine& engine, const Options& o) {
    std::string error;
    std::unique_ptr<Renderer> renderer = MakeHeadlessRenderer(o.renderer, error);
    if (!renderer) {
        std::fprintf(stderr, "cannot start the %s renderer: %s\n", o.renderer.c_str(), error.c_str());
        return 2;
    }
    renderer->Install(engine);
    EventSystem events(engine);
    HeadlessDriver driver(engine);
    RegisterGame(engine, &driver);
    engine.LoadScene(kFirstScene);
    if (o.commands.empty()) {
        driver.Run(std::cin, std::cout);
    } else {
        std::ifstream in(o.commands);
        if (!in) {
            std::fprintf(stderr, "cannot read commands from %s\n", o.commands.c_str());
            return 2;
        }
        driver.Run(in, std::cout);
    }
    return 0;
}

int RunWindow(Engine& engine, const Options& o) {
    SdlRenderer renderer;
    std::string error;
    SdlWindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    if (!renderer.Open(wo, error)) {
        std::fprintf(stderr, "cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    renderer.Install(engine);
    EventSystem events(engine);
    SdlInput input(renderer, events);
    UrlOpener::Install(std::make_unique<DesktopUrlOpener>());
    RegisterGame(engine, nullptr);
    engine.LoadScene(kFirstScene);
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int frame = 0;
    while (!input.QuitRequested()) {
        input.Poll();
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        last = now;
        if (dt > 0.1) dt = 0.1;  // a stall (window drag, breakpoint) must not jump the game ahead
        engine.Tick(dt);
        DesktopUrlOpener::ReapChildren();
        if (input.TakeScreenshotRequest()) {
            static int shot = 0;
            std::string path = Paths::DataDir() + "/screenshot-" + std::to_string(++shot) + ".png";
            if (renderer.SavePng(path)) Log::Info("screenshot saved to " + path);
        }
        if (!o.screenshot.empty() && ++frame >= o.frames) {
            bool ok = renderer.SavePng(o.screenshot);
            return ok ? 0 : 1;
        }
        // Frame pacing to the target frame rate.
        double budget = 1.0 / (Time::targetFrameRate > 0 ? Time::targetFrameRate : 60);
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < budget) SDL_Delay(static_cast<uint32_t>((budget - spent) * 1000.0));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        Usage();
        return 2;
    }
    Log::SetEcho(!o.quiet);
    if (!o.save.empty()) {
        std::string error;
        if (!UseStartingSave(o.save, &error)) {
            std::fprintf(stderr, "cannot start from %s: %s\n", o.save.c_str(), error.c_str());
            return 2;
        }
    }
    std::string problems;
    if (!CheckContent(&problems)) {
        std::fprintf(stderr, "Sprout cannot start: the content has problems:\n%s", problems.c_str());
        return 3;
    }
    Engine engine;
    if (o.autoplay) return RunAutoplayProcess(engine, o.play, o.renderer, std::cout);
    return o.headless ? RunHeadless(engine, o) : RunWindow(engine, o);
}
