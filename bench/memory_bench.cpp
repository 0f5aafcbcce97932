// Where a run's memory goes:
//   BM_RunMemory/window   the suburb with the autopilot at the wheel through its crashes and
//       restarts, for $DRAVIO_BENCH_RUN_SECONDS (120) of game time, in the hidden 1280x720 game
//       window (window 1) or with the headless renderer (window 0), the heap kept as the program
//       keeps it (big blocks on pages of their own, free pages given back after each scene
//       load). At the end, the resident memory (rss_MB) and its parts:
//         textures_MB, meshes_MB  what the renderer keeps in the driver (mip levels included)
//         sounds_MB               the samples of the sound bank's clips in memory
//         heap_other_MB           the rest of the heap in use: the game's objects, scenes,
//                                 caches and the driver's own allocations
//         heap_free_MB            freed, still held by the allocator
//         outside_heap_MB         code, libraries, stacks and the driver's own mappings
//       and rss_10s_MB / rss_max_MB, the resident memory 10 s into the run and the most at any
//       row. Every 10 s of game time and every restart add a row to memory_window.csv or
//       memory_headless.csv in the output folder (game seconds, restarts and the figures above).
// Each case wants a process of its own to speak for the program (`make bench` runs them so):
// the benchmarks run before it leave their own marks on the heap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_run.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/world.hpp"
#include "engine/render/headless_backend.hpp"
#include "platform/os/process_memory.hpp"

namespace dravio {
namespace {

constexpr double kMB = 1024.0 * 1024.0;

struct MemoryParts {
    double rss = 0, textures = 0, meshes = 0, sounds = 0, heapOther = 0, heapFree = 0, outside = 0;
};

MemoryParts measure(RenderSystem& render) {
    const platform::ProcessMemory m = platform::readProcessMemory();
    const RenderBackend::DriverMemory d = render.backend().driverMemory();
    MemoryParts p;
    p.rss = static_cast<double>(m.residentBytes) / kMB;
    p.textures = static_cast<double>(d.textures) / kMB;
    p.meshes = static_cast<double>(d.meshes) / kMB;
    p.sounds = static_cast<double>(clipLibrary().bytesInMemory()) / kMB;
    const double heap = static_cast<double>(m.heapInUse) / kMB;
    p.heapOther = std::max(0.0, heap - p.textures - p.meshes - p.sounds);
    p.heapFree = static_cast<double>(m.heapFree) / kMB;
    p.outside = std::max(0.0, p.rss - heap - p.heapFree);
    return p;
}

void BM_RunMemory(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    platform::useReturningHeap();
    const char* secs = std::getenv("DRAVIO_BENCH_RUN_SECONDS");
    const int seconds = std::clamp(secs ? std::atoi(secs) : 120, 1, 3600);
    const auto csv = benchOutputFolder() / (window ? "memory_window.csv" : "memory_headless.csv");
    for (auto _ : state) {
        BenchRun run;
        run.engine().world().onSceneLoaded.push_back([](const std::string&) { platform::returnFreeMemory(); });
        std::unique_ptr<RenderBackend> backend =
            window ? hiddenWindow() : std::unique_ptr<RenderBackend>(std::make_unique<HeadlessBackend>(1280, 720));
        if (!run.start({Level::SUBURB, "day"}) || !run.draw(std::move(backend), true)) {
            state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
            return;
        }
        if (!window) run.render()->setVisibilityOnly(true);
        std::ofstream rows(csv);
        rows << "game_s,restarts,rss_MB,textures_MB,meshes_MB,sounds_MB,heap_other_MB,heap_free_MB,outside_heap_MB\n";
        auto row = [&](int frame, const MemoryParts& p) {
            char line[256];
            std::snprintf(line, sizeof line, "%.0f,%d,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f", frame / 60.0, run.restarts(),
                          p.rss, p.textures, p.meshes, p.sounds, p.heapOther, p.heapFree, p.outside);
            rows << line << "\n";
        };
        double early = 0, most = 0;
        const int frames = seconds * 60;
        for (int i = 1; i <= frames; ++i) {
            if (run.frame() || i % 600 == 0) {
                run.finishDrawing();
                const MemoryParts p = measure(*run.render());
                if (i == 600) early = p.rss;
                most = std::max(most, p.rss);
                row(i, p);
            }
        }
        run.finishDrawing();
        const MemoryParts p = measure(*run.render());
        if (frames % 600 != 0) row(frames, p);
        most = std::max(most, p.rss);
        state.counters["rss_MB"] = p.rss;
        state.counters["rss_10s_MB"] = early;
        state.counters["rss_max_MB"] = most;
        state.counters["textures_MB"] = p.textures;
        state.counters["meshes_MB"] = p.meshes;
        state.counters["sounds_MB"] = p.sounds;
        state.counters["heap_other_MB"] = p.heapOther;
        state.counters["heap_free_MB"] = p.heapFree;
        state.counters["outside_heap_MB"] = p.outside;
        state.counters["restarts"] = run.restarts();
        state.SetLabel(std::string(window ? "suburb, game window" : "suburb, headless") + ", " +
                       std::to_string(seconds) + " s, rows in " + csv.string());
    }
}
BENCHMARK(BM_RunMemory)->Arg(1)->Arg(0)->ArgName("window")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace dravio
