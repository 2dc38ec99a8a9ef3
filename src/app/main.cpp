// Sprout: a window run (SDL2) or a headless run driven by line commands.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameRegistry.h"
#include "app/PrefCommand.h"
#include "app/WindowPlacement.h"
#include "foundation/Settings.h"
#include "platform/audio/Audio.h"
#include "platform/driver/HeadlessDriver.h"
#include "platform/driver/SessionRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/StopRequest.h"
#include "platform/engine/Time.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlInput.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/Crypto.h"
#include "platform/services/DataDirLock.h"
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
    bool render = false;     // headless run drawn offscreen, so `screenshot` can save frames
    bool sound = false;      // headless run on the sound device, its frames paced to real time
    int frames = 0;
    std::optional<glm::ivec2> size;  // window size; unset: the remembered size, else 540 x 960
    std::string data_dir, content_dir, settings, lang;
    std::optional<uint64_t> seed;
    std::string renderer = "null";  // headless and autoplay runs: null or sdl
    bool autoplay = false;
    AutoplayOptions play;
    std::string record;                       // write the session as driver commands to this file
    std::vector<std::string> replay_options;  // what a replay of the recording is given too
};

// The whole of `text` as a number of type T; nullopt for anything else (signs, spaces, overflow).
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || text.front() == '-' || ec != std::errc() || end != text.data() + text.size()) return {};
    return v;
}

// "WxH", each side a whole number of pixels from kMinSide to kMaxSide.
glm::ivec2 ParseWindowSize(const std::string& text) {
    using WindowPlacement::kMaxSide, WindowPlacement::kMinSide;
    size_t x = text.find('x');
    auto w = WholeNumber<int>(std::string_view(text).substr(0, x));
    auto h = x == std::string::npos ? std::nullopt : WholeNumber<int>(std::string_view(text).substr(x + 1));
    if (!w || !h || *w < kMinSide || *w > kMaxSide || *h < kMinSide || *h > kMaxSide)
        throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinSide) +
                                                 " to " + std::to_string(kMaxSide) + ", not \"" + text + "\"");
    return {*w, *h};
}

// CLI11 would read "-3" into an unsigned number by wrapping it round.
const CLI::Validator kSeedNumber(
    [](std::string& v) {
        return WholeNumber<uint64_t>(v)
                   ? std::string()
                   : "expected a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
                         ", not \"" + v + "\"";
    },
    "N");

// Every option, one line each. Numbers are checked here: a bad value stops the start with exit 2.
void DeclareOptions(CLI::App& app, Options& o) {
    app.set_version_flag("--version", SPROUT_VERSION, "print the version and exit");
    app.add_flag("--headless", o.headless, "play from text commands, without a window (docs/headless-driver.md)");
    app.add_option("--commands", o.commands, "headless: read the commands from FILE, not standard input")
        ->option_text("FILE");
    app.add_option("--data-dir", o.data_dir, "keep the save, preferences and screenshots in DIR")->option_text("DIR");
    app.add_option("--content-dir", o.content_dir, "read the game's content from DIR")->option_text("DIR");
    app.add_option("--settings", o.settings, "read the settings from FILE (docs/settings.md)")->option_text("FILE");
    app.add_option("--save", o.save, "start from this save file (encrypted, or its plain JSON)")->option_text("FILE");
    app.add_option("--lang", o.lang, "language of the texts, such as en")->option_text("xx");
    app.add_option("--seed", o.seed, "seed of the game's random numbers (a whole number from 0)")
        ->option_text("N")
        ->check(kSeedNumber);
    app.add_flag("--quiet", o.quiet, "do not echo log lines to standard error");
    app.add_option("--record", o.record,
                   "write the session to FILE as driver commands; replay it with --headless --commands FILE")
        ->option_text("FILE");
    app.add_flag("--render", o.render, "headless: draw offscreen, so the driver's screenshot command saves frames");
    app.add_flag("--sound", o.sound,
                 "headless: play on the sound device (SDL_AUDIODRIVER=disk records it), one frame each 1/60 s of "
                 "real time");
    app.add_option_function<std::string>(
           "--size", [&o](const std::string& v) { o.size = ParseWindowSize(v); }, "window size in pixels")
        ->option_text("WxH");
    app.add_option("--screenshot", o.screenshot, "window: save a PNG to FILE after --frames frames, then quit")
        ->option_text("FILE");
    app.add_option("--frames", o.frames, "frames to run before the screenshot (0 to 1000000)")
        ->option_text("N")
        ->check(CLI::Range(0, 1000000));
    app.add_option("--renderer", o.renderer,
                   "headless and autoplay runs: null, or sdl (offscreen with SDL_VIDEODRIVER=offscreen)")
        ->check(CLI::IsMember({"null", "sdl"}));
    app.add_option_function<std::string>(
           "--autoplay",
           [&o](const std::string& v) {
               if (!ParseAutoplayPolicy(v, o.play.policy))
                   throw CLI::ValidationError("--autoplay", "expected careful, careless or random, not \"" + v + "\"");
               o.autoplay = true;
           },
           "let a bot play whole lives through the real UI (docs/autoplay.md)")
        ->option_text("careful|careless|random");
    app.add_option("--lives", o.play.lives, "autoplay: whole lives to play (1 to 100000)")
        ->option_text("K")
        ->check(CLI::Range(1, 100000));
}

// Parses the command line into `o`; nullopt to go on, else the exit code (help and version
// print and give 0; a bad option prints why and gives 2).
std::optional<int> ParseArgs(int argc, char** argv, Options& o) {
    CLI::App app{"Sprout: raise a child from birth to eighteen, one year a level.", "sprout"};
    DeclareOptions(app, o);
    app.footer("Player data: --data-dir, else $XDG_DATA_HOME/sprout, else ~/.local/share/sprout.\nContent: " +
               Paths::ContentDir() + "\nSettings: " + Settings::DefaultPath());
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "sprout: %s\nRun sprout --help to see the options.\n", e.what());
        return 2;
    }
    if (o.autoplay && !o.record.empty()) {
        std::fprintf(stderr, "sprout: --record records a window or --headless session, not --autoplay\n");
        return 2;
    }
    return std::nullopt;
}

// Applies the options that set up the game's services; false (with the reason printed) to stop.
bool ApplyOptions(Options& o) {
    // What decides play besides the commands: a replay of a recording is given the same.
    if (!o.lang.empty()) o.replay_options.push_back("--lang " + o.lang);
    if (!o.settings.empty()) o.replay_options.push_back("--settings " + o.settings);
    if (!o.content_dir.empty()) o.replay_options.push_back("--content-dir " + o.content_dir);
    if (!o.data_dir.empty()) Paths::SetDataDir(o.data_dir);
    if (!o.content_dir.empty()) Paths::SetContentDir(o.content_dir);
    if (!o.lang.empty()) LocalizationTable::SetLanguage(o.lang);
    if (o.seed) {
        Random::Seed(*o.seed);
        o.play.seed = *o.seed;
    }
    // --quiet hides the settings' own lines, but not the reasons a settings file is refused.
    Log::SetEcho(!o.quiet);
    auto show_errors = [&] {
        if (!o.quiet) return;
        for (const LogLine& line : Log::Pending())
            if (line.level == LogLevel::Error) std::fprintf(stderr, "%s\n", line.text.c_str());
    };
    if (!o.settings.empty() && !Settings::LoadFrom(o.settings)) {
        show_errors();
        std::fprintf(stderr, "sprout: cannot use the settings in %s (see above)\n", o.settings.c_str());
        return false;
    }
    // Without valid settings the save could be neither read nor written: refuse to start.
    if (!Settings::EnsureValid()) {
        show_errors();
        std::fprintf(stderr, "Sprout cannot start: the settings are not valid (see above)\n");
        return false;
    }
    return true;
}

// A recording starts with what a replay needs to start as the session did: how to run it, the
// seed (drawn now when --seed is not given) and the preferences; a starting save is copied
// beside the recording.
bool OpenRecording(const Options& o, SessionRecorder& recorder) {
    std::error_code ec;
    if (!o.commands.empty() && std::filesystem::equivalent(o.commands, o.record, ec)) {
        std::fprintf(stderr, "cannot record to %s: it is the file of commands being read\n", o.record.c_str());
        return false;
    }
    uint64_t seed = 0;
    if (o.seed) {
        seed = *o.seed;
    } else {
        seed = std::random_device{}();
        Random::Seed(seed);
    }
    std::string replay = "sprout --headless --commands " + o.record;
    for (const std::string& option : o.replay_options) replay += " " + option;
    const std::string save = Paths::DataDir() + "/game_data.dat";
    if (std::filesystem::is_regular_file(save, ec)) {
        const std::string copy = o.record + ".save";
        if (!std::filesystem::copy_file(save, copy, std::filesystem::copy_options::overwrite_existing, ec)) {
            std::fprintf(stderr, "cannot record: cannot copy the starting save to %s: %s\n", copy.c_str(),
                         ec.message().c_str());
            return false;
        }
        replay += " --save " + copy;
    }
    std::vector<std::string> header = {
        std::string("# Sprout ") + SPROUT_VERSION + ", a " + (o.headless ? "headless" : "window") + " session",
        "# replay: " + replay, "seed " + std::to_string(seed)};
    for (const std::string& line : PrefCommandLines()) header.push_back(line);
    std::string why;
    if (!recorder.Open(o.record, header, why)) {
        std::fprintf(stderr, "cannot record: %s\n", why.c_str());
        return false;
    }
    return true;
}

int RunHeadless(Engine& engine, const Options& o) {
    NullRenderer null_renderer;
    SdlRenderer sdl_renderer;
    Renderer* renderer = &null_renderer;
    if (o.render || o.renderer == "sdl") {
        // Drawn into SDL's offscreen framebuffer: the driver's `screenshot` saves what a
        // window would show, without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SdlWindowOptions wo;
        if (o.size) {
            wo.width = o.size->x;
            wo.height = o.size->y;
        }
        wo.hidden = true;
        std::string error;
        if (!sdl_renderer.Open(wo, error)) {
            std::fprintf(stderr, "cannot draw offscreen: %s\n", error.c_str());
            return 1;
        }
        renderer = &sdl_renderer;
    }
    renderer->Install(engine);
    EventSystem events(engine);
    HeadlessDriver driver(engine);
    driver.AddCommands(
        {{"screenshot", "<file.png>", "saves the current frame as PNG (needs --render)",
          [renderer](HeadlessDriver&, const HeadlessDriver::Args& a, std::string& err) -> HeadlessDriver::Json {
              if (a.size() != 1) {
                  err = "expected one file name";
                  return {};
              }
              std::string why;
              if (!renderer->SavePng(a[0], &why)) err = "cannot save " + a[0] + ": " + why;
              return {{"path", a[0]}};
          }}});
    RegisterGame(engine, &driver);
    SessionRecorder recorder;
    if (!o.record.empty()) {
        if (!OpenRecording(o, recorder)) return 2;
        recorder.Watch(driver);
    }
    if (!o.sound) {
        Audio::Instance().UseSilence("headless run");
    } else {
        // SDL would turn SIGINT and SIGTERM into quit events, which a headless run never reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        Audio::Instance().OpenDevice();
        // The device plays in real time, so the frames must too, or a minute of play would be
        // over in a second of sound.
        engine.late_hooks.push_back([start = SDL_GetPerformanceCounter(), frames = uint64_t{0}]() mutable {
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            const double due = static_cast<double>(++frames) / 60.0;
            const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
            if (due > now) SDL_Delay(static_cast<uint32_t>((due - now) * 1000.0));
        });
    }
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
    recorder.Finish(engine);
    return StopRequest::ExitCode();
}

// What a window run's frames use. It lives on the heap, not in RunWindow's frame: in the browser
// the frame loop leaves RunWindow for good, and the page's later calls reuse that stack.
struct WindowRun {
    SdlRenderer renderer;
    std::optional<EventSystem> events;
    std::optional<SdlInput> input;
    std::string screenshot;  // --screenshot: saved after `frames` frames, then the run ends
    int frames = 0;
    int frame = 0;
    int exit_code = 0;
    SessionRecorder recorder;  // --record
    double behind = 0.0;       // recording: real time not yet run as driver steps
    bool draw = true;          // recording: this tick is the one drawn
};

// A recorded session steps as its replay will, one driver step (1/60 s) a tick, and keeps to
// real time: when frames come slower than that, the steps behind are run first without being
// drawn (as many as the frame loop's longest frame holds).
void TickRecorded(WindowRun& run, Engine& engine, double dt) {
    run.behind += dt;
    int steps = static_cast<int>(run.behind / Engine::kHeadlessStep + 1e-6);
    steps = std::min(steps, 6);
    run.behind = std::max(0.0, run.behind - steps * Engine::kHeadlessStep);
    for (int i = 0; i < steps; ++i) {
        run.draw = i + 1 == steps;
        engine.Tick(Engine::kHeadlessStep);
    }
    run.draw = true;
}

int RunWindow(Engine& engine, const Options& o) {
    auto run = std::make_shared<WindowRun>();
    SdlRenderer& renderer = run->renderer;
    std::string error;
    SdlWindowOptions wo;
    if (o.size) {
        wo.width = o.size->x;
        wo.height = o.size->y;
    }
    WindowPlacement::Restore(wo, /*keep_size=*/o.size.has_value());
    wo.icon = Paths::ContentDir() + "/icon.svg";
    // The desktop ties the window to its desktop entry (and so its icon and name) by this class;
    // SDL reads it from the environment, where a value already set wins.
    setenv("SDL_VIDEO_X11_WMCLASS", SPROUT_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", SPROUT_APP_ID, 0);
    if (!renderer.Open(wo, error)) {
        std::fprintf(stderr, "cannot open the game window: %s\n", error.c_str());
        return 1;
    }
    crypto::Prepare();  // while the window opens, not at the first save
    renderer.Install(engine);
    run->events.emplace(engine);
    run->input.emplace(renderer, *run->events);
    run->screenshot = o.screenshot;
    run->frames = o.frames;
    UrlOpener::Install(std::make_unique<DesktopUrlOpener>());
    RegisterGame(engine, nullptr);
    if (!o.record.empty()) {
        if (!OpenRecording(o, run->recorder)) return 2;
        run->recorder.Watch(engine, *run->events);
        // Not an owner: the frames end before RunWindow lets the run go.
        engine.on_render = [r = run.get(), draw = std::move(engine.on_render)] {
            if (r->draw) draw();
        };
    }
    Audio::Instance().OpenDevice();
    engine.LoadScene(kFirstScene);
    Engine* game = &engine;  // heap-held by main, see there
    RunFrameLoop([run, game](double dt) {
        run->input->Poll();
        if (run->input->QuitRequested()) {
            run->recorder.Finish(*game);
            return false;
        }
        if (run->recorder.IsOpen())
            TickRecorded(*run, *game, dt);
        else
            game->Tick(dt);
        DesktopUrlOpener::ReapChildren();
        if (run->input->TakeScreenshotRequest()) {
            static int shot = 0;
            std::string path = Paths::DataDir() + "/screenshot-" + std::to_string(++shot) + ".png";
            if (run->renderer.SavePng(path)) Log::Info("screenshot saved to " + path);
        }
        if (!run->screenshot.empty() && ++run->frame >= run->frames) {
            run->exit_code = run->renderer.SavePng(run->screenshot) ? 0 : 1;
            run->recorder.Finish(*game);
            return false;
        }
        return true;
    });
    WindowPlacement::Remember(renderer.window());
    return run->exit_code;
}

// One game per data folder: a second one says so and touches nothing. A bot given no
// --data-dir plays in a scratch folder of its own and needs no lock.
bool LockTheDataFolder(const Options& o) {
    if (o.autoplay && o.data_dir.empty()) return true;
    std::string why;
    if (DataDirLock::Acquire(Paths::DataDir(), why)) return true;
    std::fprintf(stderr, "Sprout cannot start: %s\n", why.c_str());
    if (!o.headless && !o.autoplay) {
        // The player started a window: the window says it (when there is a display at all).
        const std::string text = "Sprout cannot start:\n" + why;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Sprout", text.c_str(), nullptr);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Over a file size limit a write should fail (and be cut back to whole lines), not kill
    // the game mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    Options o;
    if (auto exit_code = ParseArgs(argc, argv, o)) return *exit_code;
    if (!ApplyOptions(o)) return 2;
    if (!LockTheDataFolder(o)) return 2;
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
    // On the heap: in the browser the window's frames run after main's stack has been reused.
    auto engine_owner = std::make_unique<Engine>();
    Engine& engine = *engine_owner;
    // Without a window, SIGTERM and SIGINT end the run between frames (the window hears them
    // from SDL as a quit). Before any SDL start, which then leaves these handlers in place.
    if (o.autoplay || o.headless) StopRequest::InstallSignalHandlers();
    if (o.autoplay) return RunAutoplayProcess(engine, o.play, o.renderer, std::cout);
    return o.headless ? RunHeadless(engine, o) : RunWindow(engine, o);
}
