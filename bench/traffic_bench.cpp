// A whole run with the autopilot at the wheel and the full traffic pool: how many seconds of
// game time a headless run simulates per second of wall clock, and what a rendered frame of the
// run costs against an empty frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_progress.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/traffic/random_car_spawner.hpp"

namespace dravio {
namespace {

// The run scene of the first location as the program plays it, minus the window.
struct BenchRun {
    explicit BenchRun(bool renderInWindow) {
        EngineOptions o;
        o.headless = !renderInWindow;
        o.frameDt = Time::kFixedDeltaTime;
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.seed = 3;
        o.input = o.triggers = true;
        if (renderInWindow) {
            WindowOptions opt;
            opt.width = 1280;
            opt.height = 720;
            opt.hidden = true;
            opt.vsync = false;
            backend = makeRenderBackend(false, opt);
        }
        engine = bootEngine(std::move(o));
        GameStateManager::selectedLevel = Level::SUBURB;
        Autopilot::requested = true;
    }
    ~BenchRun() { engine.reset(); }
    bool canDraw() const { return backend || render; }
    // From here on the frames are drawn.
    void draw() {
        if (backend) render = &engine->install<RenderSystem>(SystemOrder::kRender, std::move(backend));
    }
    bool startRun() { return engine->world().loadSceneNow(GameStateManager::getSelectedLevelName()); }
    // Lets the road fill up with traffic before measuring (30 s of game time, not drawn: call
    // it before draw()).
    void warmUp() {
        for (int i = 0; i < 30 * 50; ++i) frame();
    }
    void frame() {
        engine->frame();
        // A crash ends a HUD-less run; start the next one so that the load stays the same.
        if (GameStateManager::gameState == GameState::FINISHED) {
            startRun();
            ++restarts;
        }
    }
    BenchProgress progress;  // first in, last out: the engine goes before the store does
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderBackend> backend;  // until draw()
    RenderSystem* render = nullptr;
    int restarts = 0;
};

size_t carsOnTheRoad() {
    GameObject* go = world().find("RandomCarSpawner");
    auto* sp = go ? go->getComponent<RandomCarSpawner>() : nullptr;
    return sp ? sp->activeTrafficList.size() : 0;
}

// One iteration is one second of game time (50 physics steps, one per frame).
void BM_TrafficRunHeadless(benchmark::State& state) {
    BenchRun run(false);
    if (!run.startRun()) {
        state.SkipWithError("the run scene does not load");
        return;
    }
    run.warmUp();
    size_t cars = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) run.frame();
        cars += carsOnTheRoad();
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cars_on_road"] = static_cast<double>(cars) / std::max<int64_t>(1, state.iterations());
    state.counters["restarts"] = run.restarts;
}
BENCHMARK(BM_TrafficRunHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One rendered frame of the run (the GL window, hidden) against one of an empty scene.
void BM_RenderedFrame(benchmark::State& state) {
    const bool fullRun = state.range(0) == 1;
    BenchRun run(true);
    if (!run.canDraw()) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    if (fullRun) {
        if (!run.startRun()) {
            state.SkipWithError("the run scene does not load");
            return;
        }
        run.warmUp();
    } else {
        GameObject* eye = run.engine->world().create("Main Camera");
        eye->tag = "MainCamera";
        eye->addComponent<Camera>();
    }
    run.draw();
    for (auto _ : state) run.frame();
    state.SetLabel(fullRun ? "run scene, full pool" : "empty scene");
    state.counters["draw_calls"] = static_cast<double>(run.render->drawCalls());
    state.counters["cars_on_road"] = static_cast<double>(carsOnTheRoad());
}
// Wall-clock time: a software GL driver draws on its own threads.
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace dravio
