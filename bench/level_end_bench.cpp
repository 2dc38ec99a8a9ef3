// The level's way out: one frame of a 25-coin burst, and the whole flow from the finished
// level (the completion) to the home scene on the authored content, headless.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameRegistry.h"
#include "foundation/SaveDataManager.h"
#include "level/AssetsManager.h"
#include "level/GameManager.h"
#include "level/LevelAccess.h"
#include "level/LevelCompleteManager.h"
#include "level/LevelInstanceManager.h"
#include "level/LevelScene.h"
#include "level/complete/RateUsWidget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/services/Paths.h"
#include "platform/ui/RectTransform.h"
#include "presentation/coins/CoinParticleSystem.h"
#include "presentation/ui_kit/UiKitFactory.h"
#include "services/LevelAds.h"

namespace sprout {
namespace {

// Times a single frame of a scene holding only a canvas, a target and the coin system; building
// them happens before the loop, so it is not measured.
void BM_CoinBurstFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Time::Reset();
    Engine engine;
    engine.RegisterScene("coins", [](Scene&) { return true; });
    engine.LoadScene("coins");
    engine.RunFrames(1);
    Object* canvas = UiKitFactory::MakeCanvas("Canvas", 0);
    Object* target = Object::Create("Counter", canvas);
    target->AddComponent<RectTransform>()->Place({1.f, 1.f}, {-100.f, -100.f}, {100.f, 100.f});
    CoinParticleSystem* coins = CoinParticleSystem::Create(canvas, target);
    // One frame outside the timed loop, so the new objects' first frame is not in the result.
    engine.RunFrames(1);
    int frame = 0;
    // The old value of the counter is tested, so bursts start on frames 0, 90, 180 and so on, the
    // very first measured frame included.
    for (auto _ : state) {
        // A fresh burst every 1.5 s, so every measured frame has coins waiting or flying.
        if (frame++ % 90 == 0) coins->SetUp(25);
        engine.Tick(Engine::kHeadlessStep);
    }
    state.counters["coins_made"] = coins->CoinsMade();
}
BENCHMARK(BM_CoinBurstFrame);

// Each iteration boots a new game to level_0 with the timer paused, then times the way from the
// forced completion until GiftSelection is the active scene.
void BM_CompletionToHome(benchmark::State& state) {
    Log::SetEcho(false);
    // The process id keeps runs going on at the same time from deleting each other's folder.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("sprout_bench_end_" + std::to_string(::getpid()))).string();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied on every pass, so the boot finds no files left by the iteration before.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Paths::SetDataDir(dir);
        Time::Reset();
        LevelScene::UseContent(nullptr);
        LevelAds::SetBackend(nullptr);
        auto engine = std::make_unique<Engine>();
        NullRenderer renderer;
        renderer.Install(*engine);
        RegisterGame(*engine, nullptr);
        engine->LoadScene("_index");
        // The cap of 3000 frames ends the wait even when level_0 does not come up.
        for (int i = 0; i < 3000 && engine->ActiveSceneName() != "level_0"; ++i) engine->RunFrames(1);
        engine->RunFrames(2);
        state.ResumeTiming();

        LevelAccess::Assets()->game_manager->ForceLevelCompleteButtonPressed();
        // A borrowed pointer: the level instance manager keeps ownership, so use it only while
        // this level is loaded.
        LevelCompleteManager* complete =
            LevelAccess::Assets()->game_manager->level_instance_manager->my_level_complete_manager.get();
        engine->RunFor(3.3);
        complete->NextLevelPressed();
        while (!LevelAccess::Assets()->rateUsWidget->genericWindowWidget->gameObject()->activeSelf())
            engine->RunFrames(1);
        LevelAccess::Assets()->rateUsWidget->NoClicked();
        for (int i = 0; i < 3000 && engine->ActiveSceneName() != "GiftSelection"; ++i) engine->RunFrames(1);
        benchmark::DoNotOptimize(SaveDataManager::saveDataManager->save_data.coin_count);

        state.PauseTiming();
        engine->Clear();
        // The engine goes first, while the renderer installed in it still exists; leaving it to
        // the end of the scope would destroy the renderer, declared later, before it.
        engine.reset();
        // The timer must be running again when the loop goes round, since the next pass begins by
        // pausing it.
        state.ResumeTiming();
    }
    Paths::SetDataDir("");
    std::filesystem::remove_all(dir);
}
// A fixed count, because the library otherwise chooses one from the timed part alone and the
// untimed boots would stretch the run.
BENCHMARK(BM_CompletionToHome)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace sprout
