// Whole lives by the autoplay bot in-process: game time over wall time, and what each headless
// frame costs in instructions (the hardware counter of this process, user mode, where the
// machine lets a process read it), the busiest frame named by its scene.
//
// Under callgrind with SPROUT_CALLGRIND_FRAMES=1, each frame's counts start from zero and a
// frame that takes nearly as long as the slowest so far is dumped on its own ("frame N scene S"),
// skipping frames that load a scene: bench/busiest_frame.sh reads the dumps for the busiest one.
// (A sampled search: the dumped frames are the slow ones under callgrind, counted exactly.)
#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CallgrindCount.h"
#include "app/Autoplay.h"
#include "app/GameRegistry.h"
#include "level/LevelScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/NullRenderer.h"
#include "platform/services/Paths.h"
#include "platform/ui/EventSystem.h"

using namespace sprout;

namespace {

// Instructions retired by this process in user mode; -1 when the counter is not available.
class InstructionCounter {
  public:
    InstructionCounter() {
        perf_event_attr a;
        std::memset(&a, 0, sizeof a);
        a.type = PERF_TYPE_HARDWARE;
        a.size = sizeof a;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    int64_t Read() const {
        int64_t v = -1;
        if (fd_ < 0 || read(fd_, &v, sizeof v) != sizeof v) return -1;
        return v;
    }

  private:
    int fd_ = -1;
};

std::string DataDir() {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return (base / ("sprout_autoplay_bench_" + std::to_string(::getpid()))).string();
}

struct FrameCost {
    int64_t instructions = 0;
    uint64_t frame = 0;
    std::string scene;
};

void PlayLife(benchmark::State& state, AutoplayPolicy policy) {
    Log::SetEcho(false);
    const char* dumps = std::getenv("SPROUT_CALLGRIND_FRAMES");
    const bool callgrind = dumps && *dumps && std::string(dumps) != "0";
    InstructionCounter counter;
    double game = 0.0, real = 0.0, wall = 0.0;
    int64_t total = 0;
    uint64_t frames = 0;
    FrameCost busiest;
    int lives = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = DataDir();
        std::filesystem::remove_all(dir);
        Paths::SetDataDir(dir);
        LevelScene::UseContent(nullptr);
        Time::Reset();
        Random::Seed(1);
        Engine engine;
        NullRenderer renderer;
        renderer.Install(engine);
        EventSystem events(engine);
        RegisterGame(engine, nullptr);
        engine.LoadScene(kFirstScene);
        AutoplayOptions o;
        o.policy = policy;
        int64_t before = 0;
        uint64_t frame = 0;
        std::chrono::steady_clock::time_point started;
        double slowest = 0.0;
        std::string scene_before;
        int dumped = 0;
        o.frame_hook = [&](bool starting) {
            if (starting) {
                ++frame;
                if (callgrind) {
                    scene_before = engine.ActiveSceneName();
                    CALLGRIND_ZERO_STATS;
                    started = std::chrono::steady_clock::now();
                }
                before = counter.Read();
                return;
            }
            if (callgrind) {
                const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                const std::string scene = engine.ActiveSceneName();
                // The first second is boot; a frame that changes scene builds one. The bar decays
                // so that frames slowed by callgrind's first look at new code do not hide later ones.
                slowest *= 0.9995;
                if (frame > 60 && scene == scene_before && t >= slowest * 0.7 && dumped < 600) {
                    slowest = std::max(slowest, t);
                    ++dumped;
                    const std::string label = "frame " + std::to_string(frame) + " scene " + scene;
                    CALLGRIND_DUMP_STATS_AT(label.c_str());
                }
            }
            if (!counter.ok()) return;
            const int64_t cost = counter.Read() - before;
            total += cost;
            if (cost > busiest.instructions) busiest = {cost, frame, engine.ActiveSceneName()};
        };
        std::ostringstream out;
        state.ResumeTiming();
        AutoplayResult r = RunAutoplay(engine, events, o, out);
        state.PauseTiming();
        if (!r.ok) state.SkipWithError(r.problem.c_str());
        game += r.game_seconds;
        real += r.real_seconds;
        wall += r.wall_seconds;
        frames += r.frames;
        ++lives;
        engine.Clear();
        Paths::SetDataDir({});
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    // Game time over wall time, and the player's clock (ads included) over wall time.
    state.counters["x_game_time"] = wall > 0 ? game / wall : 0.0;
    state.counters["x_real_time"] = wall > 0 ? real / wall : 0.0;
    state.counters["frames_per_life"] = lives ? static_cast<double>(frames) / lives : 0.0;
    if (counter.ok()) {
        state.counters["mean_frame_instr"] = frames ? static_cast<double>(total) / static_cast<double>(frames) : 0.0;
        state.counters["busiest_frame_instr"] = static_cast<double>(busiest.instructions);
        state.counters["busiest_frame"] = static_cast<double>(busiest.frame);
        state.SetLabel("busiest frame in " + busiest.scene);
    } else {
        state.SetLabel("no instruction counter here");
    }
}

void BM_AutoplayCarefulLife(benchmark::State& state) { PlayLife(state, AutoplayPolicy::Careful); }
// One life under callgrind (a minute), three otherwise.
BENCHMARK(BM_AutoplayCarefulLife)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(std::getenv("SPROUT_CALLGRIND_FRAMES") ? 1 : 3);

}  // namespace
