// The authored first level: headless frames while an answer's impacts are on screen (game time
// moving, as a player sees them), and building the level scene from loaded content.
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

// A game at the moment the first answer's impacts start to show; null when the question never came.
std::unique_ptr<Game> AtTheFirstImpacts() {
    auto g = std::make_unique<Game>();
    const std::string answer = "tap level_0:Canvas/QuestionPanel/Panel/Answers/Answer0";
    bool tapped = false;
    for (int i = 0; i < 1200 && !tapped; ++i) {
        g->engine.RunFrames(1);
        tapped = g->driver->RunLine(answer).value("ok", false);
    }
    if (!tapped) return nullptr;
    g->engine.RunFor(2.5);  // slide 0.3 s, 2 s, then the first meters move
    return g;
}

// The impacts' first second and a half, frame by frame with game time moving (the meters fill,
// particles fly, the child reacts): each iteration plays it from a game brought to that moment
// outside the timing (and outside callgrind's count). Time per iteration is 90 frames; the
// `frame` counter is the time of one.
constexpr int kImpactFrames = 90;
void BM_LevelFrameWhileImpactsShow(benchmark::State& state) {
    std::unique_ptr<Game> g;
    for (auto _ : state) {
        state.PauseTiming();
        g.reset();
        g = AtTheFirstImpacts();
        if (!g) {
            state.SkipWithError("the first question never came up");
            return;
        }
        state.ResumeTiming();
        SPROUT_COUNT_FROM_HERE;
        for (int i = 0; i < kImpactFrames; ++i) g->engine.Tick(Engine::kHeadlessStep);
        SPROUT_COUNT_TO_HERE;
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kImpactFrames,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelFrameWhileImpactsShow)->Unit(benchmark::kMillisecond);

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
