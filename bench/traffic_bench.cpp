// A whole run with the autopilot at the wheel and the full traffic pool: how many seconds of
// game time a headless run simulates per second of wall clock, and what a rendered frame of the
// run costs against an empty frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "game/car/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio {
namespace {

// The run scene of the first location as the program plays it, minus the window.
struct BenchRun {
    explicit BenchRun(bool renderInWindow) {
        previous = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        EngineConfig cfg;
        cfg.headless = !renderInWindow;
        cfg.frameDt = Time::kFixedDeltaTime;
        cfg.assets = DRAVIO_SOURCE_ASSETS;
        cfg.seed = 3;
        engine = std::make_unique<Engine>(cfg);
        Input::reset();
        Input::setScreen(1280, 720, 0.f);
        engine->addSystem(&input, 10);
        engine->addSystem(&triggers, 20);
        if (renderInWindow) {
            WindowOptions opt;
            opt.width = 1280;
            opt.height = 720;
            opt.hidden = true;
            opt.vsync = false;
            if (auto backend = makeRenderBackend(false, opt)) {
                render = std::make_unique<RenderSystem>(std::move(backend));
                engine->addSystem(render.get(), RenderSystem::kSystemOrder);
            }
        }
        GameStateManager::selectedLevel = Level::SUBURB;
        Autopilot::requested = true;
    }
    ~BenchRun() {
        Autopilot::requested = false;
        if (render) engine->removeSystem(render.get());
        engine.reset();
        render.reset();
        platform::setStore(std::move(previous));
        fgStorage::Reload();
    }
    bool startRun() { return engine->world().loadSceneNow(GameStateManager::getSelectedLevelName()); }
    // Lets the road fill up with traffic before measuring (30 s of game time, not drawn).
    void warmUp() {
        if (render) engine->removeSystem(render.get());
        for (int i = 0; i < 30 * 50; ++i) frame();
        if (render) engine->addSystem(render.get(), RenderSystem::kSystemOrder);
    }
    void frame() {
        engine->frame();
        // A crash ends a HUD-less run; start the next one so that the load stays the same.
        if (GameStateManager::gameState == GameState::FINISHED) {
            startRun();
            ++restarts;
        }
    }
    std::unique_ptr<platform::KeyValueStore> previous;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> render;
    InputSystem input;
    TriggerSystem triggers;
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
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    state.counters["cars_on_road"] = static_cast<double>(cars) / std::max<int64_t>(1, state.iterations());
    state.counters["restarts"] = run.restarts;
}
BENCHMARK(BM_TrafficRunHeadless)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One rendered frame of the run (the GL window, hidden) against one of an empty scene.
void BM_RenderedFrame(benchmark::State& state) {
    const bool fullRun = state.range(0) == 1;
    BenchRun run(true);
    if (!run.render) {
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
    for (auto _ : state) run.frame();
    state.SetLabel(fullRun ? "run scene, full pool" : "empty scene");
    state.counters["draw_calls"] = static_cast<double>(run.render->drawCalls());
    state.counters["cars_on_road"] = static_cast<double>(carsOnTheRoad());
}
// Wall-clock time: a software GL driver draws on its own threads.
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace dravio
