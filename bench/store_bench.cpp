// The saved-progress store: writing values and getting them to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::platform {
namespace {

std::filesystem::path benchFolder() {
    auto p = std::filesystem::temp_directory_path() / ("dravio-bench-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// A burst of settings changes (the end of a run writes about a dozen keys) and one save.
void BM_SqliteSetAndSave(benchmark::State& state) {
    const auto dir = benchFolder();
    const int values = static_cast<int>(state.range(0));
    {
        SqliteKeyValueStore s(dir / "progress.db");
        int round = 0;
        for (auto _ : state) {
            for (int i = 0; i < values; ++i)
                s.setString("_tessik_persistent_key" + std::to_string(i), std::to_string(round + i));
            if (!s.save()) state.SkipWithError("save failed");
            ++round;
        }
    }
    state.SetItemsProcessed(state.iterations() * values);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteSetAndSave)->Arg(1)->Arg(12)->Arg(200)->Unit(benchmark::kMicrosecond);

// Opening the store at start-up with a typical handful of values already on disk.
void BM_SqliteOpen(benchmark::State& state) {
    const auto dir = benchFolder();
    {
        SqliteKeyValueStore s(dir / "progress.db");
        for (int i = 0; i < state.range(0); ++i) s.setString("key" + std::to_string(i), std::string(16, 'x'));
        s.save();
    }
    for (auto _ : state) {
        SqliteKeyValueStore s(dir / "progress.db");
        benchmark::DoNotOptimize(s.hasKey("key0"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteOpen)->Arg(40)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_MemorySetGet(benchmark::State& state) {
    MemoryKeyValueStore s;
    int i = 0;
    for (auto _ : state) {
        s.setString("_tessik_persistent_steeringMode", (i++ & 1) ? "TOUCH" : "TILT");
        benchmark::DoNotOptimize(s.getString("_tessik_persistent_steeringMode"));
    }
}
BENCHMARK(BM_MemorySetGet);

}  // namespace
}  // namespace dravio::platform
