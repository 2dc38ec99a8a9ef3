// Engine costs: per component Update, per resumed sequence, scene build+destroy, empty frame.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace sprout;

namespace {

// Its Update is a single float add, so the measured time is nearly all the engine's own dispatch.
struct Spinner : Behaviour<Spinner> {
    float angle = 0;
    void Update() override { angle += Time::deltaTime; }
};

struct Looper : Behaviour<Looper> {
    long resumes = 0;
    // Never finishes: each resume adds one and suspends again at the co_await, so the number of
    // live sequences stays at n for the whole run.
    Sequence Loop() {
        for (;;) {
            co_await NextFrame();
            ++resumes;
        }
    }
};

void BM_ComponentUpdate(benchmark::State& state) {
    Log::SetEcho(false);
    Time::Reset();
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) Object::Create("o")->AddComponent<Spinner>();
    // One untimed frame keeps any first-frame work of the new components out of the loop.
    engine.RunFrames(1);
    for (auto _ : state) engine.RunFrames(1);
    // items = Update calls; the frame's fixed cost is spread over them
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ComponentUpdate)->Arg(1000);

void BM_SequenceResume(benchmark::State& state) {
    Log::SetEcho(false);
    Time::Reset();
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* l = Object::Create("s")->AddComponent<Looper>();
        // The coroutine works on its component's own counter through `this`, so the component has
        // to outlive the sequence.
        l->StartSequence(l->Loop());
    }
    engine.RunFrames(1);
    for (auto _ : state) engine.RunFrames(1);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SequenceResume)->Arg(1000);

void BM_SceneBuildAndDestroy(benchmark::State& state) {
    Log::SetEcho(false);
    Time::Reset();
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    // One registration serves both bench_0 and bench_1, the names the loop loads in turn.
    engine.RegisterScene("bench_{N}", [n](Scene&) {
        Object* root = Object::Create("root");
        // Every tenth child (i % 10 == 0) gets a null parent: with n = 500, 450 go under root and
        // 50 do not.
        for (int i = 0; i < n; ++i) Object::Create("child", i % 10 ? root : nullptr)->AddComponent<Spinner>();
        return true;
    });
    int k = 0;
    for (auto _ : state) {
        // Each load destroys the previous scene and builds the next.
        engine.LoadScene("bench_" + std::to_string(k++ % 2));
        engine.RunFrames(1);
    }
}
BENCHMARK(BM_SceneBuildAndDestroy)->Arg(500)->Unit(benchmark::kMicrosecond);

// The floor under the other results: no scene, object or sequence is added here.
void BM_HeadlessEmptyFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Time::Reset();
    Engine engine;
    for (auto _ : state) engine.RunFrames(1);
}
BENCHMARK(BM_HeadlessEmptyFrame);

}  // namespace
