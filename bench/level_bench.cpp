// The authored first level: one headless frame while an answer's impacts are on screen, and
// building the level scene from loaded content.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "CallgrindCount.h"
#include "app/GameRegistry.h"
#include "level/LevelScene.h"
#include "platform/driver/HeadlessDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/services/Paths.h"
#include "platform/ui/EventSystem.h"

using namespace sprout;

namespace {

struct Game {
    std::string dir;
    Engine engine;
    NullRenderer renderer;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<HeadlessDriver> driver;
    Game() {
        static int n = 0;
        dir = (std::filesystem::temp_directory_path() / ("sprout_level_bench_" + std::to_string(++n))).string();
        std::filesystem::remove_all(dir);
        Paths::SetDataDir(dir);
        Log::SetEcho(false);
        Time::Reset();
        renderer.Install(engine);
        events = std::make_unique<EventSystem>(engine);
        driver = std::make_unique<HeadlessDriver>(engine);
        RegisterGame(engine, driver.get());
        engine.LoadScene(kFirstScene);
        for (int i = 0; i < 600 && engine.ActiveSceneName() != "level_0"; ++i) engine.RunFrames(1);
    }
    ~Game() {
        driver.reset();
        events.reset();
        engine.Clear();
        Paths::SetDataDir({});
        std::filesystem::remove_all(dir);
    }
};

void BM_LevelFrameWhileImpactsShow(benchmark::State& state) {
    Game g;
    // Wait for the first question, answer it, and run to the moment the impacts show.
    const std::string answer = "tap level_0:Canvas/QuestionPanel/Panel/Answers/Answer0";
    bool tapped = false;
    for (int i = 0; i < 1200 && !tapped; ++i) {
        g.engine.RunFrames(1);
        tapped = g.driver->RunLine(answer).value("ok", false);
    }
    if (!tapped) {
        state.SkipWithError("the first question never came up");
        return;
    }
    g.engine.RunFor(2.5);  // slide 0.3 s, 2 s, then the first meters move
    // Freeze game time so every measured frame shows the same moment: the whole frame still
    // runs (updates, sequences, draw list), nothing moves on.
    Time::timeScale = 0.f;
    SPROUT_COUNT_FROM_HERE;
    for (auto _ : state) g.engine.Tick(Engine::kHeadlessStep);
    SPROUT_COUNT_TO_HERE;
}
BENCHMARK(BM_LevelFrameWhileImpactsShow)->Unit(benchmark::kMicrosecond);

void BM_BuildLevelScene(benchmark::State& state) {
    Game g;
    int k = 0;
    for (auto _ : state) {
        // Alternate between two loads so each iteration builds (and destroys) a whole level.
        g.engine.LoadScene(k++ % 2 ? "level_0" : "level_1");
        g.engine.RunFrames(1);
    }
}
BENCHMARK(BM_BuildLevelScene)->Unit(benchmark::kMillisecond);

}  // namespace
