// The run scenes' drawing cost: one offscreen GL frame of each location in its looks, from the
// driver's seat at speed with traffic, against an empty frame in the same run, and the draw
// calls per frame; and the same frame with the headless renderer (culling and batching only).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_run.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace dravio {
namespace {

constexpr BenchLook kLooks[] = {{Level::SUBURB, "day"}, {Level::SUBURB, "night_rain"}, {Level::SUBURB, "snow"},
                                {Level::DESERT, "day"}, {Level::DESERT, "night_rain"}, {Level::DESERT, "snow"}};

// The look's run (or an empty world without `look`), driven 8 s undrawn, then drawn; false when
// it does not load or there is no backend.
bool openRun(BenchRun& run, std::unique_ptr<RenderBackend> backend, const BenchLook* look) {
    if (look && !run.start(*look, 8.0)) return false;
    return run.draw(std::move(backend));
}

void BM_WorldGlFrame(benchmark::State& state) {
    const BenchLook& look = kLooks[state.range(0)];
    double emptySeconds = 0;
    {
        BenchRun empty;
        if (!openRun(empty, hiddenWindow(0), nullptr)) {
            state.SkipWithError("no OpenGL 3.3 context here");
            return;
        }
        emptySeconds = finishedFrameSeconds(empty.engine(), 30);
    }
    BenchRun run;
    if (!openRun(run, hiddenWindow(0), &look)) {
        state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
        return;
    }
    state.SetLabel(lookLabel(look));
    double draws = 0, seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        seconds += finishedFrameSeconds(run.engine(), 1);
        draws += run.render()->drawCalls();
        ++frames;
    }
    const double frameSeconds = seconds / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["drawCalls"] = draws / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["renderers"] = static_cast<double>(run.engine().world().findComponents<MeshRenderer>().size());
    state.counters["emptyFrame_us"] = emptySeconds * 1e6;
    state.counters["xEmpty"] = emptySeconds > 0 ? frameSeconds / emptySeconds : 0;
}
BENCHMARK(BM_WorldGlFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WorldHeadlessFrame(benchmark::State& state) {
    const BenchLook& look = kLooks[state.range(0)];
    BenchRun run;
    if (!openRun(run, std::make_unique<HeadlessBackend>(1280, 720), &look)) {
        state.SkipWithError("the run scene did not load");
        return;
    }
    state.SetLabel(lookLabel(look));
    for (auto _ : state) run.engine().frame();
    state.counters["drawCalls"] = run.render()->drawCalls();
}
BENCHMARK(BM_WorldHeadlessFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravio
