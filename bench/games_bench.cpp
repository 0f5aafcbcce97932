// What the local games service costs the main thread at the end of a run: posting the score
// (one synchronous commit to games.db) and reporting the achievements, and opening the
// leaderboard screen's query over a long history of runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/games/games_database.hpp"

namespace {

using namespace dravio::platform;
namespace fs = std::filesystem;

struct BenchDir {
    fs::path path;
    BenchDir() {
        static int n = 0;
        path = fs::temp_directory_path() /
               ("dravio-games-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// One posted score: the commit that the game-over screen waits for.
void BM_PostScore(benchmark::State& state) {
    BenchDir dir;
    GamesDatabase db(dir.path / "games.db");
    db.putPlayer("local:me", "Me");
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(db.addScore("local:me", "BOARD", ++i, "2026-01-01T00:00:00Z"));
}
BENCHMARK(BM_PostScore)->Unit(benchmark::kMicrosecond);

// A repeated unlock (the usual case after the first few runs): nothing new is written.
void BM_RepeatedUnlock(benchmark::State& state) {
    BenchDir dir;
    GamesDatabase db(dir.path / "games.db");
    db.unlock("local:me", "A250", "2026-01-01T00:00:00Z");
    for (auto _ : state) benchmark::DoNotOptimize(db.unlock("local:me", "A250", "2026-01-01T00:00:00Z"));
}
BENCHMARK(BM_RepeatedUnlock)->Unit(benchmark::kMicrosecond);

// The leaderboard screen's questions over `range` posted runs.
void BM_LeaderboardQueries(benchmark::State& state) {
    BenchDir dir;
    GamesDatabase db(dir.path / "games.db");
    db.putPlayer("local:me", "Me");
    for (int64_t i = 0; i < state.range(0); ++i)
        db.addScore("local:me", "BOARD", (i * 7919) % 10007, "2026-01-01T00:00:00Z");
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.topScores("BOARD", 10));
        benchmark::DoNotOptimize(db.bestScore("local:me", "BOARD"));
        benchmark::DoNotOptimize(db.rank("local:me", "BOARD"));
        benchmark::DoNotOptimize(db.playersWithScores("BOARD"));
    }
}
BENCHMARK(BM_LeaderboardQueries)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
