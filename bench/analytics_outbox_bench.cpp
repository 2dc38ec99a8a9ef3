/*
 * Times ProductAnalytics as it records into an outbox set on a scratch temp folder, which is
 * emptied before the run and removed after it.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsOutbox.h"

using namespace sprout;

// Cost of recording one product-analytics event (five typed parameters) to the outbox, with
// the once-per-frame write included: one frame every 60 events.
static void BM_RecordAnalyticsEvent(benchmark::State& state) {
    Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "sprout_outbox_bench";
    std::filesystem::remove_all(dir);
    Engine engine;
    AnalyticsOutbox::SetCurrent(std::make_shared<AnalyticsOutbox>(dir.string()));
    auto& product = ProductAnalytics::Current();
    int n = 0;
    for (auto _ : state) {
        product.RecordEvent("rewarded_video", {{"video_reason", "Revive"},
                                               {"is_ad_view_fail", false},
                                               {"resource_name", "Revive"},
                                               {"resource_quantity", 1},
                                               {"level_id", 3}});
        // The pre-increment puts the first frame after event 60 and the next after event 120, so a
        // run of fewer than 60 iterations times no frame.
        if (++n % 60 == 0) engine.RunFrames(1);
    }
    // The outbox is taken out before its folder is deleted.
    AnalyticsOutbox::SetCurrent(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RecordAnalyticsEvent);
