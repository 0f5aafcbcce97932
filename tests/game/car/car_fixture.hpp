#pragma once
// A headless engine with input, the run's global state back at its initial values, and a
// player car built in code (a body tagged "body" with its CarMover) for the car tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/session/game_reset.hpp"
#include "game/traffic/random_car_spawner.hpp"

namespace dravio::test {

class CarTest : public ::testing::Test {
protected:
    void SetUp() override { makeEngine(1.0 / 60.0); }
    void TearDown() override {
        engine.reset();
        Input::reset();
        resetGame();
    }

    // A headless engine over the game's assets, with input; `render` draws it when given.
    void makeEngine(double frameDt, int screenW = 1280, int screenH = 720, float dpi = 0.f,
                    std::unique_ptr<RenderBackend> render = nullptr) {
        engine.reset();
        resetGame();
        EngineOptions o;
        o.frameDt = frameDt;
        o.assets = std::filesystem::path(DRAVIO_SOURCE_ASSETS);
        o.screenWidth = screenW;
        o.screenHeight = screenH;
        o.screenDpi = dpi;
        o.input = true;
        o.render = std::move(render);
        engine = bootEngine(std::move(o));
    }

    World& w() { return engine->world(); }

    // A car at the origin whose start-up runs on the next frame, with the given speed rating.
    CarMover* makeCar(float carSpeed = 115.f, float powerConstant = 1.f, float carWidth = 6.2f) {
        GameStateManager::carSpeed = carSpeed;
        GameObject* root = w().create("car");
        GameObject* body = w().create("body", root);
        body->tag = "body";
        auto* m = body->addComponent<CarMover>();
        m->powerConstant = powerConstant;
        m->carWidth = carWidth;
        m->onCreate();  // the template sets the fields before creation; repeat it with ours
        engine->frame();
        return m;
    }

    // The scene's lanes at their usual places, as the traffic spawner holds them (with no traffic).
    RandomCarSpawner* makeLanes() {
        auto* sp = w().create("RandomCarSpawner")->addComponent<RandomCarSpawner>();
        sp->lanes = {-33.f, -11.f, 11.f, 33.f};
        return sp;
    }

    // Steering by tilt, in g.
    void tilt(float g) { Input::setAcceleration(Vec3(g, 0.f, -1.f)); }

    std::unique_ptr<Engine> engine;
};

}  // namespace dravio::test
