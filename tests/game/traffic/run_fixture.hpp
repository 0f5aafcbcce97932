#pragma once
// A whole run of the game, headless, as the program plays it: the real run scene of a location
// with its car, road, traffic pool and HUD-less controller, the input and trigger systems, an
// in-memory save store, and the autopilot at the wheel. After every physics step a watcher
// checks the traffic pool: every car in exactly one list, parked cars at z -2000 and idle.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/session/game_reset.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/traffic/traffic_mover.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {

// Checks the pool after every physics step and remembers the first thing found wrong.
class PoolWatcher : public EngineSystem {
public:
    void afterPhysicsStep() override {
        ++steps;
        if (!hasWorld()) return;
        GameObject* go = world().find("RandomCarSpawner");
        auto* sp = go ? go->getComponent<RandomCarSpawner>() : nullptr;
        if (!sp) return;
        ++checkedSteps;
        for (TrafficMover* t : sp->pool()) {
            const auto inA = std::count(sp->activeTrafficList.begin(), sp->activeTrafficList.end(), t);
            const auto inP = std::count(sp->passiveTrafficList.begin(), sp->passiveTrafficList.end(), t);
            if (inA + inP != 1) fail(t, "is in " + std::to_string(inA + inP) + " lists");
            if (inP && t->getPosZ() != TrafficMover::kParkedZ)
                fail(t, "is parked at z " + std::to_string(t->getPosZ()));
            if (inP && t->enabled()) fail(t, "is parked but still driving");
            if (inA && !t->enabled()) fail(t, "is on the road but switched off");
        }
        if (sp->activeTrafficList.size() + sp->passiveTrafficList.size() != sp->pool().size())
            problem = problem.empty() ? "the lists hold cars from outside the pool" : problem;
        maxActive = std::max(maxActive, sp->activeTrafficList.size());
    }
    void fail(TrafficMover* t, const std::string& what) {
        if (problem.empty()) {
            std::ostringstream ss;
            ss << "step " << steps << ": " << t->gameObject().name << " " << what;
            problem = ss.str();
        }
    }
    long steps = 0, checkedSteps = 0;
    size_t maxActive = 0;
    std::string problem;
};

class HeadlessRun {
public:
    explicit HeadlessRun(Level level, uint64_t seed = 1) {
        previousStore_ = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        resetGame();
        EngineOptions o;
        o.frameDt = Time::kFixedDeltaTime;  // one physics step per frame
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.seed = seed;
        o.input = o.triggers = o.tweens = true;  // the HUD's menus and fader run on tweens
        engine = bootEngine(std::move(o));
        watcher = &engine->install<PoolWatcher>(SystemOrder::kWatchers);
        GameStateManager::selectedLevel = level;
        Autopilot::requested = true;
    }
    ~HeadlessRun() {
        engine.reset();
        Input::reset();
        platform::setStore(std::move(previousStore_));
        fgStorage::Reload();
        resetGame();
    }
    bool start() { return engine->world().loadSceneNow(GameStateManager::getSelectedLevelName()); }
    Autopilot* autopilot() const { return engine->world().findComponent<Autopilot>(); }

    std::unique_ptr<Engine> engine;
    PoolWatcher* watcher = nullptr;

private:
    std::unique_ptr<platform::KeyValueStore> previousStore_;
};

}  // namespace dravio::test
