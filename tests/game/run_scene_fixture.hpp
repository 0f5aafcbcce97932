#pragma once
// The set-up of a test that boots the engine on the game's own scenes: every static of the game
// put back, and a fresh memory store with the built-in protection settings, before and after
// each test. `engine_` goes before the store does.
//
//     class MirrorClear : public RunSceneTest<::testing::TestWithParam<int>> { ... };
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/session/game_reset.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {

// The cars' top speeds as the garage hands them to a run, by car.
constexpr float kCarSpeeds[] = {95.f, 135.f, 115.f, 150.f, 158.f};

template <class Base = ::testing::Test>
class RunSceneTest : public Base {
protected:
    void SetUp() override {
        resetGame();
        previousStore_ = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
    }
    void TearDown() override {
        engine_.reset();
        Input::reset();
        platform::setStore(std::move(previousStore_));
        fgStorage::Reload();
        resetGame();
    }

    // A headless engine with input, triggers, tweens and the UI, 20 frames a second, seed 3.
    void bootRun() {
        EngineOptions eo;
        eo.frameDt = 0.05;
        eo.assets = DRAVIO_SOURCE_ASSETS;
        eo.seed = 3;
        eo.input = eo.triggers = eo.tweens = eo.ui = true;
        engine_ = bootEngine(std::move(eo));
    }
    // The car picked in the garage, at its top speed there, driven by the autopilot.
    static void driveCar(int car) {
        Globals::selectedCar = car;
        GameStateManager::carSpeed = kCarSpeeds[car];
        Autopilot::requested = true;
    }
    // The run scene of the selected location, loaded at once.
    ::testing::AssertionResult loadRun() {
        if (engine_->world().loadSceneNow(GameStateManager::getSelectedLevelName()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << engine_->world().lastLoadError();
    }

    std::unique_ptr<Engine> engine_;

private:
    std::unique_ptr<platform::KeyValueStore> previousStore_;
};

}  // namespace dravio::test
