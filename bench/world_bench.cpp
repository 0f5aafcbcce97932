// The run scenes' drawing cost: one offscreen GL frame of each location in its looks, from the
// driver's seat at speed with traffic, against an empty frame in the same run, and the draw
// calls per frame; and the same frame with the headless renderer (culling and batching only).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>

#include "bench_progress.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/world/location_look.hpp"

namespace dravio {
namespace {

struct Look {
    Level level;
    const char* variant;
};
constexpr Look kLooks[] = {{Level::SUBURB, "day"}, {Level::SUBURB, "night_rain"}, {Level::SUBURB, "snow"},
                           {Level::DESERT, "day"}, {Level::DESERT, "night_rain"}, {Level::DESERT, "snow"}};

std::unique_ptr<RenderBackend> offscreenWindow() {
    WindowOptions opt;
    opt.width = 1280;
    opt.height = 720;
    opt.hidden = true;
    opt.vsync = false;
    opt.msaaSamples = 0;  // what the game gets on a software driver anyway
    return makeRenderBackend(false, opt);
}

// A run of the game as the program plays it, with the autopilot driving.
struct Run {
    std::unique_ptr<BenchProgress> progress;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;

    // Loads the look (or nothing when `look` is null), drives 8 s undrawn, then draws.
    bool open(std::unique_ptr<RenderBackend> backend, const Look* look) {
        spdlog::set_level(spdlog::level::warn);
        progress = std::make_unique<BenchProgress>();
        EngineOptions o;
        o.frameDt = 1.0 / 60.0;
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.seed = 5;
        o.input = o.triggers = o.tweens = true;
        engine = bootEngine(std::move(o));
        if (!backend) return false;
        if (look) {
            LocationLook::forcedVariant = look->variant;
            GameStateManager::selectedLevel = look->level;
            Globals::selectedCar = 3;
            GameStateManager::carSpeed = 150.f;
            Autopilot::requested = true;
            if (!engine->world().loadSceneNow(GameStateManager::getSelectedLevelName())) return false;
            engine->runFor(8.0);
        }
        render = &engine->install<RenderSystem>(SystemOrder::kRender, std::move(backend));
        engine->runFrames(3);  // textures and meshes made
        return true;
    }
    ~Run() {
        engine.reset();
        progress.reset();
        Input::reset();
    }
};

void drawnFrame(Engine& e) {
    e.frame();
    glFinish();  // the time is the drawing's, not the queueing's
}

void BM_WorldGlFrame(benchmark::State& state) {
    const Look& look = kLooks[state.range(0)];
    double emptySeconds = 0;
    {
        Run empty;
        if (!empty.open(offscreenWindow(), nullptr)) {
            state.SkipWithError("no OpenGL 3.3 context here");
            return;
        }
        const int n = 30;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) drawnFrame(*empty.engine);
        emptySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
    }
    Run run;
    if (!run.open(offscreenWindow(), &look)) {
        state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
        return;
    }
    state.SetLabel(std::string(look.level == Level::SUBURB ? "suburb " : "desert ") + look.variant);
    double draws = 0;
    int64_t frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        drawnFrame(*run.engine);
        draws += run.render->drawCalls();
        ++frames;
    }
    const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                                static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["drawCalls"] = draws / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["renderers"] = static_cast<double>(run.engine->world().findComponents<MeshRenderer>().size());
    state.counters["emptyFrame_us"] = emptySeconds * 1e6;
    state.counters["xEmpty"] = emptySeconds > 0 ? frameSeconds / emptySeconds : 0;
}
BENCHMARK(BM_WorldGlFrame)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WorldHeadlessFrame(benchmark::State& state) {
    const Look& look = kLooks[state.range(0)];
    Run run;
    if (!run.open(std::make_unique<HeadlessBackend>(1280, 720), &look)) {
        state.SkipWithError("the run scene did not load");
        return;
    }
    state.SetLabel(std::string(look.level == Level::SUBURB ? "suburb " : "desert ") + look.variant);
    for (auto _ : state) run.engine->frame();
    state.counters["drawCalls"] = run.render->drawCalls();
}
BENCHMARK(BM_WorldHeadlessFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravio
