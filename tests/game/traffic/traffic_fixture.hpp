#pragma once
// A headless engine stepping exactly one physics step per frame, with the trigger system, a
// player body whose position the test sets by hand, and a spawner over small traffic templates
// (tests/game/traffic/data/assets/traffic: a car, a lorry, a speedy car, an emergency car).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/session/game_reset.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/traffic/traffic_crashed_mover.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio::test {

inline std::filesystem::path trafficTestAssets() {
    return std::filesystem::path(DRAVIO_TEST_DATA).parent_path() / "game/traffic/data/assets";
}

class TrafficTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;
    inline static const std::vector<float> kLanes{-33.f, -11.f, 11.f, 33.f};

    void SetUp() override {
        resetGame();
        EngineOptions o;
        o.frameDt = Time::kFixedDeltaTime;
        o.assets = trafficTestAssets();
        o.seed = 11;
        o.triggers = true;
        engine = bootEngine(std::move(o));
        GameStateManager::gameState = GameState::RUNNING;
        GameStateManager::carState = CarState::GOING;
    }
    void TearDown() override {
        engine.reset();
        resetGame();
    }

    World& w() { return engine->world(); }

    // The player's body: a CarMover that does not drive by itself (the test places it), and the
    // body's box.
    CarMover* makePlayer(float z = 0.f, float speed = 50.f) {
        GameObject* body = w().create("player_body");
        body->tag = "body";
        body->transform.setPosition(Vec3(0.f, 0.f, z));
        auto* box = body->addComponent<BoxCollider>();
        box->size = Vec3(12.4f, 4.f, 34.f);
        player = body->addComponent<CarMover>();
        player->setEnabled(false);
        player->setSpeed(speed);
        return player;
    }
    void placePlayer(float x, float z) { player->gameObject().transform.setPosition(Vec3(x, 0.f, z)); }

    RandomCarSpawner* makeSpawner(std::vector<std::string> templates) {
        GameObject* go = w().create("RandomCarSpawner");
        spawner = go->addComponent<RandomCarSpawner>();
        spawner->traffics = std::move(templates);
        spawner->lanes = kLanes;
        engine->frame();  // first frame: the pool is built, then every car parks itself
        return spawner;
    }

    // Releases a pool car at world z in a lane.
    TrafficMover* release(TrafficMover* tm, int lane, float z, float speed) {
        spawner->SpawnCar(tm, lane, speed, z - player->getPosZ());
        return tm;
    }
    // Stops the spawner from releasing cars on its own.
    void holdSpawning() { spawner->maxActiveTrafficNo = 0; }

    void steps(int n) { engine->runFrames(n); }

    // Every pool car sits in exactly one list; parked ones at z -2000 with their behaviour off.
    ::testing::AssertionResult poolIsSound() const {
        for (TrafficMover* t : spawner->pool()) {
            const auto inA = std::count(spawner->activeTrafficList.begin(), spawner->activeTrafficList.end(), t);
            const auto inP = std::count(spawner->passiveTrafficList.begin(), spawner->passiveTrafficList.end(), t);
            if (inA + inP != 1)
                return ::testing::AssertionFailure() << t->gameObject().name << " is in " << inA + inP << " lists";
            if (inP && (t->enabled() || t->getPosZ() != TrafficMover::kParkedZ))
                return ::testing::AssertionFailure() << t->gameObject().name << " parked at z " << t->getPosZ()
                                                     << (t->enabled() ? " still driving" : "");
        }
        if (spawner->activeTrafficList.size() + spawner->passiveTrafficList.size() != spawner->pool().size())
            return ::testing::AssertionFailure() << "lists hold cars outside the pool";
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<Engine> engine;
    TriggerSystem triggers;
    CarMover* player = nullptr;
    RandomCarSpawner* spawner = nullptr;
};

}  // namespace dravio::test
