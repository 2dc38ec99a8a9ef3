#include <benchmark/benchmark.h>

#include <filesystem>

#include "CallgrindCount.h"
#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "foundation/catalogue/PlaceablesDataSet.h"
#include "home/HomeScene.h"
#include "home/HomeScreenManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/services/Paths.h"
#include "presentation/characters/CharacterManager.h"
#include "presentation/effects/TouchInteractionWidget.h"
#include "presentation/global/GlobalSystemsManager.h"

using namespace sprout;

namespace {

// The global object of the boot (manager and character templates) in a scene of its own, a
// record with an item active in every room category and every gift received, and the shipped
// catalogues.
struct HomeBench {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "sprout_home_bench";
    Engine engine;
    NullRenderer renderer;  // as the driver's: counts frames, builds no draw list

    HomeBench() {
        renderer.Install(engine);
        Log::SetEcho(false);
        Time::Reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Paths::SetDataDir(dir.string());
        Settings::LoadFrom(Settings::DefaultPath());
        engine.RegisterScene("_index", [](Scene&) {
            Object* g = Object::Create("GlobalSystems");
            auto* m = g->AddComponent<GlobalSystemsManager>();
            m->characterManager = g->AddComponent<CharacterManager>();
            return true;
        });
        engine.RegisterScene("plain", [](Scene&) { return true; });
        HomeScene::Register(engine);
        engine.LoadScene("_index");
        engine.RunFrames(2);
        SaveData& save = SaveDataManager::saveDataManager->save_data;
        save.current_level_index = 7;
        using C = PlaceableObjectCategory;
        using I = PlaceableObjectID;
        for (auto [c, i] : {std::pair{C::BED, I::BED_CAR_RED},
                            {C::CARPET, I::CARPET_PUZZLE},
                            {C::WALLPAPER, I::WALLPAPER_DOGS},
                            {C::DESK, I::DESK_OLD_PC},
                            {C::DESK_CHAIR, I::DESK_CHAIR_OLD_PC},
                            {C::CLOCK, I::CLOCK_BEAR},
                            {C::BIG_BEAR, I::BIG_BEAR_PANDA},
                            {C::HAT, I::HAT_FEZ}})
            save.PurchasePlaceable(c, i, true);
        for (const auto& g : Members<GiftID>())
            if (g.value != GiftID::NONE) save.unlocked_gifts.push_back(g.value);
    }
    ~HomeBench() {
        TouchInteractionWidget::touch_source = nullptr;
        engine.Clear();
        Paths::SetDataDir("");
        std::filesystem::remove_all(dir);
    }
    void EnterHome() {
        engine.LoadScene("baby_room");
        engine.RunFrames(3);
    }
};

}  // namespace

// One headless frame of the room: every slot filled, every gift shown, a finger turning it.
static void BM_HomeRoomFrame(benchmark::State& state) {
    HomeBench bench;
    bench.EnterHome();
    bench.engine.RunFor(0.5);  // gifts loaded, reveals done
    Object* gifts = bench.engine.FindObject("Room/View/Gifts");
    if (!gifts || !bench.engine.FindObject("HomeCanvas/HomeScreen") ||
        !bench.engine.FindObject("HomeCanvas/HomeScreen")->activeSelf()) {
        state.SkipWithError("the home scene did not come up");
        return;
    }
    int shown = 0;
    for (Object* g : gifts->Children()) shown += g->activeSelf();
    state.counters["gifts_shown"] = shown;
    float x = 300.f;
    int phase = 0;
    TouchInteractionWidget::touch_source = [&] {
        x += (phase++ / 60) % 2 ? -4.f : 4.f;
        return std::vector<Touch>{{{x, 900.f}, phase == 1 ? TouchPhase::Began : TouchPhase::Moved, 1}};
    };
    SPROUT_COUNT_FROM_HERE;
    for (auto _ : state) bench.engine.RunFrames(1);
    SPROUT_COUNT_TO_HERE;
}
BENCHMARK(BM_HomeRoomFrame);

// Building the home scene: catalogues, room, shops, menu, through to its first frame.
static void BM_HomeSceneBuild(benchmark::State& state) {
    HomeBench bench;
    for (auto _ : state) {
        PlaceablesDataSet::defaults_setup.clear();
        bench.EnterHome();
        state.PauseTiming();
        bench.engine.LoadScene("plain");
        bench.engine.RunFrames(2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeSceneBuild)->Unit(benchmark::kMillisecond);
