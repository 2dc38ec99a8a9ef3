#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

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
#include "platform/render/SdlRenderer.h"
#include "platform/services/Paths.h"
#include "platform/ui/EventSystem.h"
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

    // `drawn`: that renderer in place of the null one (the window's, drawing offscreen).
    explicit HomeBench(Renderer* drawn = nullptr) {
        (drawn ? *drawn : static_cast<Renderer&>(renderer)).Install(engine);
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
    // Without an active home screen the loop would time a frame with little in it, so the run ends
    // with an error instead.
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
        // The direction flips every 60 calls: x climbs by 4 from 300 to 540, then falls back to
        // 300, so the drag can go on for any number of iterations.
        x += (phase++ / 60) % 2 ? -4.f : 4.f;
        // phase was already raised on the line above, so 1 means the first call: one Began, then
        // Moved from there on, with no release.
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
        // This static outlives the scene, so it is emptied to make each iteration start from the
        // same state as the first.
        PlaceablesDataSet::defaults_setup.clear();
        bench.EnterHome();
        state.PauseTiming();
        bench.engine.LoadScene("plain");
        bench.engine.RunFrames(2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeSceneBuild)->Unit(benchmark::kMillisecond);

// Opening the room's shop in the window (the SDL renderer drawing offscreen, as on a machine
// without a GPU): the tap on "Room" and the frames of the window popping in, until it stands
// open. Under callgrind with SPROUT_CALLGRIND_FRAMES=1 each of those frames is counted from zero
// and dumped alone ("shop frame N"); bench/shop_open.sh reads the dumps. Timed, the slowest of
// the frames of an opening is the counter `slowest_ms` (wall clock, steady_clock).
static void BM_ShopOpeningFrames(benchmark::State& state) {
    SdlRenderer window;
    std::string error;
    SdlWindowOptions options;
    options.hidden = true;
    if (!window.Open(options, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    HomeBench bench(&window);
    EventSystem events(bench.engine);
    bench.EnterHome();
    bench.engine.RunFor(2.0);  // the room's pictures arrived, the gifts revealed
    Object* room = bench.engine.FindObject("HomeCanvas/HomeScreen/EditRoomButton");
    Object* close = bench.engine.FindObject("HomeCanvas/RoomShop/Window/Panel/CloseButton");
    if (!room || !close) {
        state.SkipWithError("the home scene's Room button or the shop's close button is not there");
        return;
    }
    const bool counted = std::getenv("SPROUT_CALLGRIND_FRAMES") != nullptr;
    constexpr int kFrames = 70;  // the tap's frame, the camera's one-second move and the pop-in, with some to spare
    double slowest = 0.0;
    int opening = 0;
    for (auto _ : state) {
        const std::string why = events.TapAt(room);
        if (!why.empty()) {
            state.SkipWithError(("the Room button could not be tapped: " + why).c_str());
            return;
        }
        for (int f = 0; f < kFrames; ++f) {
            if (counted) CALLGRIND_ZERO_STATS;
            const auto t0 = std::chrono::steady_clock::now();
            bench.engine.RunFrames(1);
            slowest = std::max(
                slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (counted) {
                const std::string label = "shop frame " + std::to_string(f) + " opening " + std::to_string(opening);
                CALLGRIND_DUMP_STATS_AT(label.c_str());
            }
        }
        state.PauseTiming();
        events.TapAt(close);
        bench.engine.RunFor(1.0);
        ++opening;
        state.ResumeTiming();
    }
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_ShopOpeningFrames)->Unit(benchmark::kMillisecond)->Iterations(3);
