// The start-up chain: the wall time from the launch scene to the first frame of the menu on the
// program's own clock and frame pacing (the game waits 0.4 s + 1.5 s on purpose; what is beyond
// that is our cost), and the memory after ten menu <-> run round trips against after one.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "bench_progress.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/frame_rate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/render_system.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_names.hpp"
#include "game/flow/init_and_go_to_menu.hpp"
#include "game/flow/start_and_go_to_logo.hpp"
#include "game/services/cross_promo_manager.hpp"

namespace dravio {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kWaitedOnPurpose = StartAndGoToLogo::kLogoSeconds + InitAndGoToMenu::kEarliestMenuSeconds;

std::unique_ptr<RenderBackend> backendFor(int kind) {
    if (kind == 0) return std::make_unique<HeadlessBackend>();
    WindowOptions opt;
    opt.width = 1280;
    opt.height = 720;
    opt.hidden = true;
    opt.vsync = false;
    opt.msaaSamples = 0;
    return makeRenderBackend(false, opt);
}

std::unique_ptr<Engine> bootDrawn(int kind, double frameDt) {
    EngineOptions o;
    o.frameDt = frameDt;
    o.assets = DRAVIO_SOURCE_ASSETS;
    o.seed = 5;
    o.input = o.triggers = o.tweens = o.ui = true;
    auto engine = bootEngine(std::move(o));
    auto backend = backendFor(kind);
    if (!backend) return nullptr;
    engine->install<RenderSystem>(SystemOrder::kRender, std::move(backend));
    return engine;
}

// Arg 0: the headless renderer (culling and batching); 1: offscreen OpenGL. Promotions ready at
// once, as the shipped configuration is: the menu may open 1.9 s after launch.
void BM_LaunchToFirstMenuFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    double total = 0, worstFrame = 0, menuLoad = 0, firstFrame = 0, menuFirstFrame = 0;
    int64_t runs = 0, frames = 0;
    for (auto _ : state) {
        BenchProgress progress;
        CrossPromoManager::OvalisInitialized = true;
        auto engine = bootDrawn(static_cast<int>(state.range(0)), 0.0);
        if (!engine) {
            state.SkipWithError("no OpenGL 3.3 context here");
            return;
        }
        World& w = engine->world();
        const auto t0 = Clock::now();
        if (!w.loadSceneNow(kLaunchScene)) {
            state.SkipWithError("the launch scene did not load");
            return;
        }
        // The program's loop: the wall clock's frame time, paced to the rate the game asked for.
        auto last = t0;
        bool menuLoaded = false;
        while (true) {
            if (const double least = FrameRate::minFrameSeconds(); least > 0)
                std::this_thread::sleep_until(
                    last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(least)));
            const auto now = Clock::now();
            const double dt = std::chrono::duration<double>(now - last).count();
            last = now;
            const bool wasMenu = w.sceneName() == "menu";
            engine->frame(dt);
            const double cost = std::chrono::duration<double>(Clock::now() - now).count();
            worstFrame = std::max(worstFrame, cost);
            if (w.sceneName() == kLaunchScene && firstFrame == 0) firstFrame = cost;
            ++frames;
            if (wasMenu) {  // this frame was the menu's first
                menuFirstFrame = std::max(menuFirstFrame, cost);
                break;
            }
            if (!menuLoaded && w.sceneName() == "menu") {
                menuLoaded = true;
                menuLoad = std::max(menuLoad, cost);  // the frame that ended with the menu's load
            }
        }
        if (state.range(0) == 1) glFinish();
        total += std::chrono::duration<double>(Clock::now() - t0).count();
        ++runs;
        engine.reset();
        Input::reset();
    }
    const double mean = total / static_cast<double>(std::max<int64_t>(runs, 1));
    state.SetLabel(state.range(0) == 0 ? "headless renderer" : "OpenGL offscreen");
    state.counters["launchToMenu_s"] = mean;
    state.counters["beyond1.9s_ms"] = (mean - kWaitedOnPurpose) * 1e3;
    state.counters["worstFrame_ms"] = worstFrame * 1e3;
    state.counters["menuLoadFrame_ms"] = menuLoad * 1e3;
    state.counters["launchFirstFrame_ms"] = firstFrame * 1e3;  // of the first run: shaders, font, logo
    state.counters["menuFirstFrame_ms"] = menuFirstFrame * 1e3;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(runs, 1));
}
BENCHMARK(BM_LaunchToFirstMenuFrame)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory of this process, in MiB; with `trim`, after the allocator gave back the free
// pages it keeps for later (without it, a freed run scene's memory still counts).
double residentMiB(bool trim = true) {
    if (trim) malloc_trim(0);
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs frames until the scene is `name` and one frame has been drawn in it; false after 20 s.
bool runUntil(Engine& e, const std::string& name) {
    for (int i = 0; i < 60 * 20; ++i) {
        const bool was = e.world().sceneName() == name;
        e.frame();
        if (was) return true;
    }
    return false;
}

// One round trip as the player makes it: a location from the menu, 3 s of driving with the
// autopilot, back to the menu, all through the relay scene.
bool roundTrip(Engine& e, int n) {
    GameStateManager::selectedLevel = n % 2 ? Level::DESERT : Level::SUBURB;
    GameStateManager::menuToLoad = "game";
    e.world().loadScene("menu_loader");
    if (!runUntil(e, GameStateManager::getSelectedLevelName())) return false;
    e.runFor(3.0);
    GameStateManager::menuToLoad = "menu";
    e.world().loadScene("menu_loader");
    return runUntil(e, "menu");
}

void BM_MenuRunRoundTripMemory(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    for (auto _ : state) {
        BenchProgress progress;
        Autopilot::requested = true;
        auto engine = bootDrawn(0, 1.0 / 60.0);
        if (!engine->world().loadSceneNow(kLaunchScene) || !runUntil(*engine, "menu")) {
            state.SkipWithError("the start-up chain did not reach the menu");
            return;
        }
        const double atMenu = residentMiB();
        if (!roundTrip(*engine, 0)) {
            state.SkipWithError("a round trip did not come back to the menu");
            return;
        }
        const double afterOneUntrimmed = residentMiB(false);
        const double afterOne = residentMiB();
        const size_t objectsAfterOne = engine->world().objectCount();
        const size_t routinesAfterOne = engine->world().routines().count();
        for (int n = 1; n < 10; ++n)
            if (!roundTrip(*engine, n)) {
                state.SkipWithError("a round trip did not come back to the menu");
                return;
            }
        const double afterTenUntrimmed = residentMiB(false);
        const double afterTen = residentMiB();
        state.counters["rssMenu_MiB"] = atMenu;
        state.counters["rssAfter1_MiB"] = afterOne;
        state.counters["rssAfter10_MiB"] = afterTen;
        state.counters["growth1to10_MiB"] = afterTen - afterOne;
        state.counters["untrimmedAfter1_MiB"] = afterOneUntrimmed;
        state.counters["untrimmedAfter10_MiB"] = afterTenUntrimmed;
        state.counters["objectsAfter1"] = static_cast<double>(objectsAfterOne);
        state.counters["objectsAfter10"] = static_cast<double>(engine->world().objectCount());
        state.counters["routinesAfter1"] = static_cast<double>(routinesAfterOne);
        state.counters["routinesAfter10"] = static_cast<double>(engine->world().routines().count());
        engine.reset();
        Input::reset();
    }
}
BENCHMARK(BM_MenuRunRoundTripMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace dravio
