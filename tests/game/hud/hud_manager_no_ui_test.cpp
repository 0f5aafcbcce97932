// The HUD-less run: starts at once with the stored control scheme, a crash ends it quietly,
// the back key quits.
#include <gtest/gtest.h>

#include <memory>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/hud/hud_manager_no_ui.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/session/game_reset.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {
namespace {

// Fixture in which every test gets its own in-memory store, a fresh engine and one car object
// tagged "body". The HUD itself is not made here, so a test can first write a stored scheme or
// change the shared statics and then call startRun().
class NoUiRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The old store is kept so that TearDown can put it back. The swap comes before Reload(),
        // so the storage is reloaded with the in-memory store already in place.
        previous_ = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        resetGame();
        EngineOptions o;
        o.frameDt = Time::kFixedDeltaTime;
        o.input = true;
        engine = bootEngine(std::move(o));
        // These statics outlive the engine and would carry over from one test to the next, so each
        // test begins from the same known values.
        GameStateManager::gameState = GameState::STARTING;
        GameStateManager::carState = CarState::GOING;
        GameStateManager::controllerMode = ControllerMode::ANALOG;
        GameStateManager::accelerationMode = AccelerationMode::MANUAL;
        GameObject* body = engine->world().create("body");
        body->tag = "body";
        car = body->addComponent<CarMover>();
        car->setEnabled(false);
    }
    void TearDown() override {
        // The engine goes first, while the in-memory store is still installed, so nothing done
        // during its destruction can write to the store that is put back below.
        engine.reset();
        Input::reset();
        platform::setStore(std::move(previous_));
        fgStorage::Reload();
        resetGame();
    }
    // Adds the HUD and runs a single frame, which is all the tests allow for its start. The
    // returned pointer belongs to the engine's world and must not be used after the engine is
    // reset.
    HUDManagerNoUI* startRun() {
        auto* hud = engine->world().create("HUDManagerNoUI")->addComponent<HUDManagerNoUI>();
        engine->frame();
        return hud;
    }

    std::unique_ptr<Engine> engine;
    CarMover* car = nullptr;

private:
    std::unique_ptr<platform::KeyValueStore> previous_;
};

struct SchemeCase {
    const char* steering;
    const char* acceleration;
    ControllerMode controller;
    AccelerationMode accel;
};
class StoredScheme : public NoUiRun, public ::testing::WithParamInterface<SchemeCase> {};

// Both pedals are pressed before the HUD exists, so the checks show what the start does to them:
// the brake is let go in each scheme, while the gas ends up held for AUTO and released for MANUAL.
TEST_P(StoredScheme, IsAppliedAtTheStart) {
    const auto& c = GetParam();
    // A string that begins with its terminator is not saved, which leaves that setting absent from
    // the fresh store.
    if (*c.steering) SaveGameManager::saveSteeringMode(c.steering);
    if (*c.acceleration) SaveGameManager::saveAccelerationMode(c.acceleration);
    car->setGasPressed(true);
    car->setBrakePressed(true);
    startRun();
    EXPECT_EQ(GameStateManager::gameState, GameState::RUNNING) << "no count-in";
    EXPECT_EQ(GameStateManager::controllerMode, c.controller);
    EXPECT_EQ(GameStateManager::accelerationMode, c.accel);
    EXPECT_FALSE(car->brakePressed);
    EXPECT_EQ(car->gasPressed, c.accel == AccelerationMode::AUTO) << "manual gas starts released";
}
// A stored WHEEL is expected to run as DIGITAL here, and an acceleration text that is not a known
// mode, "garbage", is expected to end as AUTO.
INSTANTIATE_TEST_SUITE_P(
    Schemes, StoredScheme,
    ::testing::Values(SchemeCase{"", "", ControllerMode::ANALOG, AccelerationMode::MANUAL},
                      SchemeCase{"TILT", "MANUAL", ControllerMode::ANALOG, AccelerationMode::MANUAL},
                      SchemeCase{"TOUCH", "AUTO", ControllerMode::DIGITAL, AccelerationMode::AUTO},
                      SchemeCase{"WHEEL", "AUTO", ControllerMode::DIGITAL, AccelerationMode::AUTO},
                      SchemeCase{"WHEEL", "garbage", ControllerMode::DIGITAL, AccelerationMode::AUTO}),
    [](const auto& i) {
        // GoogleTest needs unique, non-empty names made of letters, digits and underscores, so the
        // two texts are joined, as in "TOUCH_AUTO", and an absent one is replaced by "None".
        return std::string(*i.param.steering ? i.param.steering : "None") + "_" +
               (*i.param.acceleration ? i.param.acceleration : "None");
    });

// The mode is set to DIGITAL by hand after the start, so a request that switched to WHEEL or fell
// back to ANALOG would both be noticed.
TEST_F(NoUiRun, WheelRequestLeavesTheSteeringAlone) {
    auto* hud = startRun();
    GameStateManager::controllerMode = ControllerMode::DIGITAL;
    hud->SwitchSteeringPanelTo(ControllerMode::WHEEL, AccelerationMode::MANUAL);
    EXPECT_EQ(GameStateManager::controllerMode, ControllerMode::DIGITAL);
}

// The static mode and the stored one differ on purpose, which makes the order visible: the timeout
// is expected to match AUTO, yet the mode left after the start is the stored MANUAL.
TEST_F(NoUiRun, SleepTimeoutFollowsTheSchemeBeforeTheStoredOneIsApplied) {
    SaveGameManager::saveAccelerationMode("MANUAL");
    GameStateManager::accelerationMode = AccelerationMode::AUTO;
    auto* hud = startRun();
    EXPECT_EQ(hud->sleepTimeout, HUDManagerNoUI::kNeverSleep);
    EXPECT_EQ(GameStateManager::accelerationMode, AccelerationMode::MANUAL);
}

// The press after the finish still reaches the car but leaves the counter alone, so two presses
// add only one. The count is compared with an earlier reading because it is a static.
TEST_F(NoUiRun, BrakePressesCountOnlyWhileRunning) {
    auto* hud = startRun();
    const int before = GameStateManager::timesBrakePressed;
    hud->brakePressed(true);
    hud->brakePressed(false);
    EXPECT_TRUE(!car->brakePressed);
    GameStateManager::gameState = GameState::FINISHED;
    hud->brakePressed(true);
    EXPECT_TRUE(car->brakePressed);
    EXPECT_EQ(GameStateManager::timesBrakePressed, before + 1);
}

TEST_F(NoUiRun, ACrashEndsTheRunWithinAFrameAndCountsItAfterPointNine) {
    startRun();
    const int played = SaveGameManager::getTimesPlayed();
    GameStateManager::carState = CarState::CRASHED;
    engine->frame();
    EXPECT_EQ(GameStateManager::gameState, GameState::FINISHED);
    // The delay is bracketed from both sides: 0.86 s after the crash frame the run is not yet
    // counted, and at 0.86 + 0.06 = 0.92 s it is.
    engine->runFor(0.86);
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), played);
    engine->runFor(0.06);
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), played + 1);
    engine->runFor(3.0);
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), played + 1) << "a run ends once";
    EXPECT_EQ(GameStateManager::gameState, GameState::FINISHED);
}

// A few frames pass before the key so that a quit request raised by the start itself would fail
// the test. The key event takes effect in the frame that follows it.
TEST_F(NoUiRun, TheBackKeyQuits) {
    startRun();
    engine->runFrames(3);
    EXPECT_FALSE(engine->quitRequested());
    Input::keyEvent("escape", true);
    engine->frame();
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace dravio::test
