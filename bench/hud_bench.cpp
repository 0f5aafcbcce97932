// The run HUD's cost per frame: the run scene driven at speed with its HUD on screen (score,
// speed, the pedals, the high-beam button, a close-pass label rising) against the same run
// scene in the same benchmark with the HUD's interface switched off. Frames alternate in blocks
// of 60 between the two, so both see the same traffic, the same machine load and the same
// caches; the first frame after each switch is left out.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_progress.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/render_system.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/hud/hud_manager.hpp"

namespace dravio {
namespace {

void BM_RunSceneHudShare(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    BenchProgress progress;
    EngineOptions o;
    o.assets = std::filesystem::path(DRAVIO_SOURCE_ASSETS);
    o.input = o.triggers = o.tweens = o.ui = true;
    o.render = std::make_unique<HeadlessBackend>(1280, 720);
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    Globals::selectedCar = 4;
    GameStateManager::carSpeed = 158.f;
    GameStateManager::scoreMultiplier = 30;
    if (!engine.world().loadSceneNow("lvl_son2_truck")) {
        state.SkipWithError("the run scene does not load");
        return;
    }
    GameObject* ui = engine.world().find("UiRoot_HUD");
    auto* hud = engine.world().findComponent<HUDManager>();
    if (!ui || !hud) {
        state.SkipWithError("the run scene has no HUD");
        return;
    }
    Input::keyEvent("up", true);  // full gas
    engine.runFrames(300);        // past the count-in, at speed

    using Clock = std::chrono::steady_clock;
    double withHud = 0, without = 0;
    int withFrames = 0, withoutFrames = 0;
    size_t uiCommands = 0;
    int frame = 0;
    for (auto _ : state) {
        const int block = frame / 60, inBlock = frame % 60;
        const bool on = block % 2 == 0;
        if (inBlock == 0) ui->setActive(on);
        if (on && inBlock % 20 == 1) hud->playWow(-20.f, 150.f);  // a label always rising
        const auto t0 = Clock::now();
        engine.frame();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (inBlock != 0) {
            if (on) {
                withHud += us;
                ++withFrames;
                uiCommands = engine.system<RenderSystem>()->uiDrawList().cmds.size();
            } else {
                without += us;
                ++withoutFrames;
            }
        }
        ++frame;
    }
    if (withFrames && withoutFrames) {
        const double a = withHud / withFrames, b = without / withoutFrames;
        state.counters["with_hud_us"] = a;
        state.counters["without_hud_us"] = b;
        state.counters["hud_us"] = a - b;
        state.counters["hud_share"] = (a - b) / a;
    }
    state.counters["ui_draw_commands"] = static_cast<double>(uiCommands);
    Input::reset();
}
BENCHMARK(BM_RunSceneHudShare)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravio
