// One headless frame of the run scene with the player's car driving at speed: the car's model,
// its cockpit animation, the wheels, the road streaming and the frame description the
// renderer gets. Also the car's own frame work alone, on a bare car.
#include <benchmark/benchmark.h>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/session/game_reset.hpp"

namespace dravio {
namespace {

void BM_RunSceneFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    resetGame();
    EngineOptions o;
    o.assets = std::filesystem::path(DRAVIO_SOURCE_ASSETS);
    o.input = o.triggers = o.tweens = true;
    o.render = std::make_unique<HeadlessBackend>(1280, 720);
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;

    Globals::selectedCar = static_cast<int>(state.range(0));
    GameStateManager::carSpeed = 158.f;
    if (!engine.world().loadSceneNow("lvl_son2_truck")) {
        state.SkipWithError("the run scene does not load");
        return;
    }
    Input::keyEvent("up", true);    // full gas
    Input::keyEvent("left", true);  // and a lane change, so the lean and the wheel work too
    engine.runFrames(240);
    Input::keyEvent("left", false);
    engine.runFrames(60);
    int frames = 0;
    for (auto _ : state) {
        engine.frame();
        if (++frames % 120 == 0) Input::keyEvent(frames % 240 ? "right" : "left", (frames / 120) % 2 == 0);
    }
    CarMover* car = engine.world().findWithTag("body")->getComponent<CarMover>();
    state.counters["objects"] = static_cast<double>(engine.world().objectCount());
    state.counters["speed"] = car->curSpeed;
    Input::reset();
    resetGame();
}
BENCHMARK(BM_RunSceneFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond);

// The car's own work per frame: one CarMover on a body with its dashboard parts.
void BM_CarMoverFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    resetGame();
    EngineOptions o;
    o.assets = std::filesystem::path(DRAVIO_SOURCE_ASSETS);
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    GameStateManager::carSpeed = 158.f;
    GameObject* car = engine.world().instantiate("cars/car4");
    if (!car) {
        state.SkipWithError("cars/car4 does not load");
        return;
    }
    auto* mover = car->findChild("body")->getComponent<CarMover>();
    mover->setEnabled(true);
    GameStateManager::gameState = GameState::RUNNING;
    GameStateManager::controllerMode = ControllerMode::DIGITAL;
    mover->setGasPressed(true);
    engine.runFrames(60);
    for (auto _ : state) engine.frame();
    resetGame();
}
BENCHMARK(BM_CarMoverFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravio
