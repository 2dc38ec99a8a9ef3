// The save file: write and read a large record (100 item states, 50 gift groups), with and
// without the disk.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "foundation/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/services/Paths.h"

using namespace sprout;

namespace {

// The data directory must point at the scratch folder before the manager exists.
struct ScratchDataDir {
    std::string dir;
    ScratchDataDir() {
        static int n = 0;  // a new folder each time: the data directory is created once per path
        dir = (std::filesystem::temp_directory_path() / ("sprout_save_bench_" + std::to_string(++n))).string();
        Log::SetEcho(false);
        std::filesystem::remove_all(dir);
        Paths::SetDataDir(dir);
    }
};

// Inheritance gives the order needed: a base is constructed before the members, so the data
// directory is already set when `manager` is built.
struct BigSave : ScratchDataDir {
    SaveDataManager manager;
    BigSave() {
        // Loading comes first because it replaces the record, and would drop the entries added
        // below.
        manager.loadGame();
        SaveData& s = manager.save_data;
        const PlaceableObjectID ids[] = {PlaceableObjectID::BED_CRIB, PlaceableObjectID::BED_BOX,
                                         PlaceableObjectID::CARPET_ROUND, PlaceableObjectID::HAT_FEZ,
                                         PlaceableObjectID::CLOTHES_COWBOI};
        for (int c = 0; c < 10; ++c) {
            ItemStateDataList list;
            // Categories take the values 1 to 10, leaving out 0.
            list.category = static_cast<PlaceableObjectCategory>(c + 1);
            // Bulk data: the ids are not matched to the category, and each of the five appears
            // twice per list. For c = 3 and i = 4 the entry is ids[2] with the flags true and
            // false.
            for (int i = 0; i < 10; ++i) list.itemStateDataList.push_back({ids[(c + i) % 5], i % 2 == 0, i % 3 == 0});
            // The front entry has i = 0, so both its flags are true.
            list.active_item = list.itemStateDataList.front();
            s.placeables_save_data.push_back(std::move(list));
        }
        for (int g = 0; g < 50; ++g)
            s.gifts_to_grant.push_back({GiftID::DINO_stegosaurus, GiftID::DINO_stegosaurus_SPECIAL});
    }
    ~BigSave() {
        Paths::SetDataDir({});
        std::filesystem::remove_all(dir);
    }
};

void BM_SaveGameWithoutDisk(benchmark::State& state) {
    BigSave b;
    for (auto _ : state) benchmark::DoNotOptimize(b.manager.BuildFileBytes());
}
BENCHMARK(BM_SaveGameWithoutDisk)->Unit(benchmark::kMicrosecond);

void BM_LoadGameWithoutDisk(benchmark::State& state) {
    BigSave b;
    // Built once outside the loop, so that only the loading is timed.
    auto bytes = *b.manager.BuildFileBytes();
    for (auto _ : state) benchmark::DoNotOptimize(b.manager.LoadFromBytes(bytes, "bench"));
}
BENCHMARK(BM_LoadGameWithoutDisk)->Unit(benchmark::kMicrosecond);

void BM_SaveGameToDisk(benchmark::State& state) {
    BigSave b;
    // A save that fails early could pass for a fast one, so each result is checked.
    for (auto _ : state)
        if (!b.manager.saveGame()) state.SkipWithError("saveGame failed");
}
BENCHMARK(BM_SaveGameToDisk)->Unit(benchmark::kMicrosecond);

void BM_LoadGameFromDisk(benchmark::State& state) {
    BigSave b;
    if (!b.manager.saveGame()) state.SkipWithError("saveGame failed");
    for (auto _ : state) b.manager.loadGame();
    // The constructor pushed 50 groups. A load that ended with an empty record, or added to the
    // old one, would give another size.
    if (b.manager.save_data.gifts_to_grant.size() != 50) state.SkipWithError("the record did not load");
}
BENCHMARK(BM_LoadGameFromDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
