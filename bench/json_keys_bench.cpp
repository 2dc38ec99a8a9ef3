// Reading JSON with many keys in one object: a save padded with N extra keys (decrypted,
// parsed and read into the record) and the bare parse of an N-key object, for N = 10k, 100k
// and 300k. The cost must grow with N, not with N squared.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundation/SaveDataManager.h"
#include "foundation/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/Crypto.h"
#include "platform/services/Json.h"
#include "platform/services/Paths.h"

using namespace sprout;

namespace {

// {"k0": 0, "k1": 1, ...} with `extra` keys after `head` (without its closing brace).
std::string ManyKeys(int keys, std::string head = "{") {
    std::string text = std::move(head);
    for (int i = 0; i < keys; ++i) {
        if (text.back() != '{' && text.back() != ',') text += ",";
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "}";
}

void BM_ParseObjectKeys(benchmark::State& state) {
    Log::SetEcho(false);
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ParseJson(text, "bench"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseObjectKeys)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_LoadSaveWithExtraKeys(benchmark::State& state) {
    Log::SetEcho(false);
    if (!Settings::LoadFrom(Settings::DefaultPath())) state.SkipWithError("no settings");
    const std::string dir = (std::filesystem::temp_directory_path() / "sprout_json_keys_bench").string();
    Paths::SetDataDir(dir);
    SaveDataManager manager;
    manager.save_data.coin_count = 1533;
    manager.save_data.current_level_index = 3;
    // The record's own keys, then the padding before its closing brace.
    std::string record = ParseJson(manager.save_data.ToJsonText(), "record")->dump();
    record.pop_back();
    const std::string text = ManyKeys(static_cast<int>(state.range(0)), record + ",");
    const auto bytes = crypto::Aes256CbcEncrypt(text, Settings::Current().save_key, Settings::Current().save_iv);
    if (!bytes) state.SkipWithError("cannot encrypt");
    for (auto _ : state)
        if (!manager.LoadFromBytes(*bytes, "bench")) state.SkipWithError("the padded save did not load");
    if (manager.save_data.coin_count != 1533) state.SkipWithError("the record's own keys were not read");
    state.counters["file_bytes"] = static_cast<double>(bytes->size());
    Paths::SetDataDir({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSaveWithExtraKeys)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
