// A whole run with the autopilot at the wheel and the full traffic pool: how many seconds of
// game time a headless run simulates per second of wall clock, and what a rendered frame of the
// run costs against an empty frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_run.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "game/core/game_state_manager.hpp"

namespace dravio {
namespace {

// The run of the first location as the program plays it (seed 3, a physics step a frame), minus
// the window.
BenchRun::Setup trafficRun(bool renderInWindow) {
    BenchRun::Setup s;
    s.frameDt = Time::kFixedDeltaTime;
    s.seed = 3;
    s.tweens = false;
    s.headless = !renderInWindow;
    return s;
}
bool startSuburb(BenchRun& run) {
    GameStateManager::selectedLevel = Level::SUBURB;
    return run.startSelected();
}
// Lets the road fill up with traffic before measuring (30 s of game time, not drawn).
void fillTheRoad(BenchRun& run) {
    for (int i = 0; i < 30 * 50; ++i) run.frame();
}

// One iteration is one second of game time (50 physics steps, one per frame).
void BM_TrafficRunHeadless(benchmark::State& state) {
    BenchRun run(trafficRun(false));
    if (!startSuburb(run)) {
        state.SkipWithError("the run scene does not load");
        return;
    }
    fillTheRoad(run);
    size_t cars = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) run.frame();
        cars += run.carsOnTheRoad();
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cars_on_road"] = static_cast<double>(cars) / std::max<int64_t>(1, state.iterations());
    state.counters["restarts"] = run.restarts();
}
BENCHMARK(BM_TrafficRunHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One rendered frame of the run (the GL window, hidden) against one of an empty scene.
void BM_RenderedFrame(benchmark::State& state) {
    const bool fullRun = state.range(0) == 1;
    BenchRun run(trafficRun(true));
    std::unique_ptr<RenderBackend> window = hiddenWindow();
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    if (fullRun) {
        if (!startSuburb(run)) {
            state.SkipWithError("the run scene does not load");
            return;
        }
        fillTheRoad(run);
    } else {
        GameObject* eye = run.engine().world().create("Main Camera");
        eye->tag = "MainCamera";
        eye->addComponent<Camera>();
    }
    run.draw(std::move(window));
    for (auto _ : state) run.frame();
    state.SetLabel(fullRun ? "run scene, full pool" : "empty scene");
    state.counters["draw_calls"] = static_cast<double>(run.render()->drawCalls());
    state.counters["cars_on_road"] = static_cast<double>(run.carsOnTheRoad());
}
// Wall-clock time: a software GL driver draws on its own threads.
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace dravio
