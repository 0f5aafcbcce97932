// The global game state: its figures, its names for scripts, and the run set-up that loads the
// picked car and starts the run.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../param_names.hpp"
#include "../car/car_fixture.hpp"
#include "engine/automation/paths.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/globals.hpp"

namespace dravio::test {
namespace {

using GSM = GameStateManager;

struct FigureCase {
    float carSpeed;
    float maxSpeed;
};
void PrintTo(const FigureCase& c, std::ostream* os) { *os << "car " << c.carSpeed; }

// The figures are read from static state, so the game is reset after each case to keep one car's
// speed out of the next test.
class Figures : public ::testing::TestWithParam<FigureCase> {
protected:
    void TearDown() override { resetGame(); }
};

// Top speed rises with the car's own speed as 1.7 * carSpeed + 9, for example 1.7 * 115 + 9 =
// 204.5. Strafe speed and braking are the same for all the cars listed.
TEST_P(Figures, OfEachCar) {
    GSM::carSpeed = GetParam().carSpeed;
    EXPECT_FLOAT_EQ(GSM::getMaxSpeed(), GetParam().maxSpeed);
    EXPECT_FLOAT_EQ(GSM::getBaseStrafeSpeed(), 1005.f);
    EXPECT_FLOAT_EQ(GSM::getBraking(), 107.5f);
}

INSTANTIATE_TEST_SUITE_P(FiveCars, Figures,
                         ::testing::Values(FigureCase{95.f, 170.5f}, FigureCase{135.f, 238.5f},
                                           FigureCase{115.f, 204.5f}, FigureCase{150.f, 264.f},
                                           FigureCase{158.f, 277.6f}),
                         PrintedName());

TEST(GameState, LevelNamesAndFlares) {
    GSM::selectedLevel = Level::DESERT;
    EXPECT_EQ(GSM::getSelectedLevelName(), "lvl_son4");
    GSM::selectedLevel = Level::SUBURB;
    EXPECT_EQ(GSM::getSelectedLevelName(), "lvl_son2_truck");
    EXPECT_FALSE(GSM::canShowFlares());
}

class GameStateNames : public CarTest {};

TEST_F(GameStateNames, ScriptsReadAndWriteTheStatesByNameOrNumber) {
    // One round trip: the value written to the path and the value expected when reading it back.
    // They differ where a state is written as a number, because states read back by name, so 5
    // comes back as CONTINUE.
    struct Row {
        const char* path;
        Json written;
        Json readBack;
    };
    const Row rows[] = {
        {"GameStateManager.gameState", "RUNNING", "RUNNING"},
        {"GameStateManager.gameState", 5, "CONTINUE"},
        {"GameStateManager.gameState", 0, "MAIN_MENU"},
        {"GameStateManager.gameState", 3, "STARTING"},
        {"GameStateManager.gameState", 4, "FINISHED"},
        {"GameStateManager.carState", 1, "CRASHED"},
        {"GameStateManager.carState", "BLINKING", "BLINKING"},
        {"GameStateManager.carHitState", 2, "TINY_HIT_SIDE"},
        {"GameStateManager.controllerMode", 2, "WHEEL"},
        {"GameStateManager.controllerMode", "DIGITAL", "DIGITAL"},
        {"GameStateManager.accelerationMode", 1, "AUTO"},
        {"GameStateManager.selectedLevel", 1, "DESERT"},
        {"GameStateManager.carSpeed", 115, 115.0},
        {"GameStateManager.BRAKE_REMINDER_FREQUENCY", 3, 3},
    };
    // All rows go through the same static state one after another, so each row reads its value
    // back before the next one can overwrite it.
    for (const Row& r : rows) {
        std::string err;
        ASSERT_TRUE(automation::writePath(r.path, r.written, err)) << r.path << ": " << err;
        auto got = automation::readPath(r.path, err);
        ASSERT_TRUE(got) << err;
        EXPECT_EQ(*got, r.readBack) << r.path << " = " << r.written;
    }
    std::string err;
    // The numbers of the game states have gaps: 0, 3, 4 and 5 are accepted above, but 1 is not. A
    // number or name outside the set has to be refused with false, not stored.
    EXPECT_FALSE(automation::writePath("GameStateManager.gameState", 1, err)) << "1 is no game state";
    EXPECT_FALSE(automation::writePath("GameStateManager.gameState", "PAUSED", err));
}

// ---------------------------------------------------------------- run set-up

class RunSetUp : public CarTest {
protected:
    // A run scene's manager on its own: the car comes from the game's templates.
    GameStateManager* setUp() { return w().create("GameStateManager")->addComponent<GameStateManager>(); }
};

TEST_F(RunSetUp, LoadsThePickedCarAndStartsTheRun) {
    // Each pass gets a new engine, so the car of the pass before is gone from the world. The
    // static state survives the change of engine, which is why it is filled with leftovers here
    // before every set-up.
    for (int index : {0, 4, 2}) {
        makeEngine(1.0 / 60.0);
        Globals::selectedCar = index;
        // Whatever the last run left behind.
        GSM::gameState = GameState::FINISHED;
        GSM::carState = CarState::CRASHED;
        GSM::carHitState = CarHitState::TINY_HIT_SIDE;
        GSM::controllerMode = ControllerMode::WHEEL;
        GSM::accelerationMode = AccelerationMode::AUTO;
        GSM::timesCrashed = 3;
        GameStateManager* gsm = setUp();
        // Everything up to the first frame is checked right after the component is added: the car
        // is already loaded and the control modes are back to ANALOG and MANUAL, while its mover
        // is still disabled.
        ASSERT_TRUE(gsm->ourCar) << "car " << index;
        EXPECT_EQ(gsm->ourCar->name, "car" + std::to_string(index));
        EXPECT_EQ(gsm->ourCar->transform.position(), Vec3(0.f));
        EXPECT_EQ(GSM::controllerMode, ControllerMode::ANALOG);
        EXPECT_EQ(GSM::accelerationMode, AccelerationMode::MANUAL);
        ASSERT_TRUE(gsm->carBody);
        CarMover* mover = gsm->carBody->getComponent<CarMover>();
        ASSERT_TRUE(mover);
        EXPECT_EQ(gsm->carMover.get(), mover) << "the body's CarMover";
        EXPECT_FALSE(mover->enabled()) << "the car waits for the first frame";

        // The first frame finishes the set-up: it enables the mover, moves the game state to
        // STARTING and clears the crash and hit states. The crash count is the one leftover here
        // that must survive.
        engine->frame();
        EXPECT_TRUE(mover->enabled());
        EXPECT_TRUE(mover->isStartedUp());
        EXPECT_EQ(GSM::gameState, GameState::STARTING);
        EXPECT_EQ(GSM::carState, CarState::GOING);
        EXPECT_EQ(GSM::carHitState, CarHitState::NONE);
        EXPECT_EQ(GSM::timesCrashed, 3) << "crashes count across runs";
    }
}

TEST_F(RunSetUp, StartsWithTheHighBeamOff) {
    GameStateManager* gsm = setUp();
    engine->frame();
    // The three parts are checked first because the lines below use them without a further null
    // check. Each is switched in its own way: the spot light by its Light component, the ground
    // light by the whole object, the far lights by their renderer.
    ASSERT_TRUE(gsm->spotLightObj && gsm->lightGroundObj && gsm->farLightsObj);
    EXPECT_FALSE(gsm->spotLightObj->getComponent<Light>()->enabled());
    EXPECT_FALSE(gsm->lightGroundObj->activeSelf());
    EXPECT_FALSE(gsm->farLightsObj->getComponent<MeshRenderer>()->enabled());

    // The high beam then switches the same rig on and off.
    GSM::selektorEnabled = true;
    // The mover is taken from the body that the set-up loaded, so this also shows that the car's
    // switch reaches the same three objects the manager holds.
    CarMover* mover = gsm->carBody->getComponent<CarMover>();
    mover->turnSelektorOn(true);
    EXPECT_TRUE(gsm->spotLightObj->getComponent<Light>()->enabled());
    EXPECT_TRUE(gsm->lightGroundObj->activeSelf());
    EXPECT_TRUE(gsm->farLightsObj->getComponent<MeshRenderer>()->enabled());
    mover->turnSelektorOn(false);
    EXPECT_FALSE(gsm->spotLightObj->getComponent<Light>()->enabled());
    EXPECT_FALSE(gsm->farLightsObj->getComponent<MeshRenderer>()->enabled());
}

// Index 9 has no car of its own. The set-up must still produce a car, car0, and the first frame
// must start the run as usual instead of leaving it without a player.
TEST_F(RunSetUp, AnUnknownCarFallsBackToTheFirst) {
    Globals::selectedCar = 9;
    GameStateManager* gsm = setUp();
    ASSERT_TRUE(gsm->ourCar);
    EXPECT_EQ(gsm->ourCar->name, "car0");
    engine->frame();
    EXPECT_EQ(GSM::gameState, GameState::STARTING);
}

}  // namespace
}  // namespace dravio::test
