// The player car's driving model: pedals, gears and engine speed, burn-out, road edges, lean,
// dashboard, lanes and resets, driven through a headless engine frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../../param_names.hpp"
#include "../../platform/temp_dir.hpp"
#include "car_fixture.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio::test {
namespace {

using GSM = GameStateManager;

// Plain cases run at the 1/60 s step that SetUp gives. The table-driven suites below derive from
// CarTest on their own, because each carries its own parameter type.
class CarMoverTest : public CarTest {};

// The rating goes in through GameStateManager::carSpeed before the start-up frame, and the derived
// figures are read back afterwards. A change to any start-up formula shows here first, before the
// driving tests that build on these numbers.
TEST_F(CarMoverTest, StartUpTakesTheFiguresOfThePickedCar) {
    CarMover* car = makeCar(115.f);
    EXPECT_TRUE(car->isStartedUp());
    EXPECT_FLOAT_EQ(car->maxSpeed, 204.5f);
    EXPECT_FLOAT_EQ(car->baseStrafeSpeed, 1005.f);
    EXPECT_FLOAT_EQ(car->braking, 107.5f);
    EXPECT_NEAR(car->maxAcceleration, 59.74f, 0.01f);
    EXPECT_NEAR(car->gearbox.changeGearSpeed, 10455.1f, 0.1f);
    EXPECT_EQ(car->gearbox.curGear, 1);
    // The limit for the car's centre is 50 less the car width, here 50 - 6.2 = 43.8. The road-edge
    // tests work out the same limit for two widths.
    EXPECT_FLOAT_EQ(car->YOL_KENARINA_MESAFE, 43.8f);
    EXPECT_TRUE(car->canBurnOut);
    // Touch zones of a 1280 x 720 screen.
    EXPECT_EQ(car->halfScreenWidth, 640);
    // The zones are shares of the screen height: 0.35 x 720 = 252 for the brake and 0.4 x 720 =
    // 288 for the gas.
    EXPECT_FLOAT_EQ(car->halfScreenHeightForBrake, 252.f);
    EXPECT_FLOAT_EQ(car->halfScreenHeightForGas, 288.f);
}

// Entry i is the speed at which gear i + 1 begins. Entry 0 is the base speed and stays at 25
// whatever the power constant; the others scale, so 50 x 1.2 = 60 and 175 x 1.2 = 210.
TEST_F(CarMoverTest, GearSpeedsScaleWithPowerConstantExceptFirst) {
    CarMover* car = makeCar(115.f, 1.2f);
    EXPECT_FLOAT_EQ(car->gearbox.speedAtGear[0], 25.f);
    EXPECT_FLOAT_EQ(car->gearbox.speedAtGear[1], 60.f);
    EXPECT_FLOAT_EQ(car->gearbox.speedAtGear[6], 210.f);
}

// The comparison is strict: a rating of exactly 84 gives no burn-out. Each makeCar call writes the
// shared rating before its own start-up frame, so the second car does not inherit the first one's
// figure.
TEST_F(CarMoverTest, BurnOutNeedsASpeedRatingAbove84) {
    EXPECT_FALSE(makeCar(84.f)->canBurnOut);
    EXPECT_TRUE(makeCar(84.5f)->canBurnOut);
}

// ---------------------------------------------------------------- brake

struct BrakeCase {
    // Speed and gear are set by hand before a single braked frame; expected is the speed after it.
    // Vertical is the pedal axis the car reports: -1 when braking, 0 when no pedal acts and 1
    // under gas.
    float speed;
    int gear;
    float expected;
    float vertical;
};
// GoogleTest finds PrintTo by argument-dependent lookup and uses it instead of dumping the
// struct's raw bytes, so it has to stay in the same namespace as the type.
void PrintTo(const BrakeCase& c, std::ostream* os) { *os << "speed " << c.speed << " gear " << c.gear; }

class Brake : public CarTest, public ::testing::WithParamInterface<BrakeCase> {};

// Braking takes 107.5 per second at this rating, so one 0.1 s frame removes 10.75. From 26 that
// would leave 15.25, and the clamp brings it back to 25. From 200 it leaves 189.25, and drag of
// 1.5 x 0.1 gives 189.1.
TEST_P(Brake, NeverBelowBaseSpeed) {
    // The coarse step makes one frame of braking big enough to cross the base speed. The engine
    // has to be rebuilt before makeCar, because the car lives in the engine's world and a new
    // engine discards the old one.
    makeEngine(0.1);
    CarMover* car = makeCar(115.f);
    GSM::gameState = GameState::RUNNING;
    GSM::controllerMode = ControllerMode::DIGITAL;  // pedals from the buttons, not the touch zones
    // Speed and gear are overwritten after makeCar, since start-up has already put the car in gear
    // 1 at base speed.
    car->curSpeed = GetParam().speed;
    car->gearbox.curGear = GetParam().gear;
    car->setBrakePressed(true);
    engine->frame();
    EXPECT_NEAR(car->curSpeed, GetParam().expected, 1e-4f);
    EXPECT_FLOAT_EQ(car->vertical, GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Brake,
                         ::testing::Values(BrakeCase{26.f, 1, 25.f, -1.f},  // not 15.25
                                           BrakeCase{25.f, 1, 25.f, 0.f},   // at base speed: no braking
                                           BrakeCase{200.f, 7, 189.1f, -1.f}),
                         PrintedName());  // 107.5 x 0.1, then drag

// The gas is held down from before the start. During STARTING it must leave both the speed and the
// pedal axis alone, and once the state turns to RUNNING the same press takes effect without being
// repeated.
TEST_F(CarMoverTest, PedalsActOnlyWhileRunning) {
    CarMover* car = makeCar(115.f);
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setGasPressed(true);
    GSM::gameState = GameState::STARTING;
    engine->runFrames(30);
    EXPECT_FLOAT_EQ(car->curSpeed, 25.f);  // the count-in rolls on at base speed
    EXPECT_FLOAT_EQ(car->vertical, 0.f);
    GSM::gameState = GameState::RUNNING;
    engine->runFrames(5);
    EXPECT_GT(car->curSpeed, 25.f);
    EXPECT_FLOAT_EQ(car->vertical, 1.f);
}

// ---------------------------------------------------------------- gas and gears

struct TopSpeedCase {
    // The three rows fit maxSpeed = 1.7 x carSpeed + 9: 115 gives 195.5 + 9 = 204.5 and 95 gives
    // 161.5 + 9 = 170.5. The second lies under the 175 needed for gear 7, so that car ends in gear
    // 6.
    float carSpeed;
    float maxSpeed;
    int topGear;
};
void PrintTo(const TopSpeedCase& c, std::ostream* os) { *os << "car " << c.carSpeed; }

class TopSpeed : public CarTest, public ::testing::WithParamInterface<TopSpeedCase> {};

TEST_P(TopSpeed, HeldGasReachesTopSpeedAndNeverPassesIt) {
    const double dt = 1.0 / 60.0;
    CarMover* car = makeCar(GetParam().carSpeed);
    GSM::gameState = GameState::RUNNING;
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setGasPressed(true);
    float highest = 0.f;
    int lastGear = 1;
    // 45 seconds of game time, so that the speed has settled at its limit by the final checks. The
    // highest speed is tracked on the way, because an overshoot that was later corrected would not
    // show at the end.
    for (int i = 0; i < 45 * 60; ++i) {
        engine->frame();
        highest = std::max(highest, car->curSpeed);
        EXPECT_GE(car->gearbox.curGear, lastGear) << "a held gas never shifts down, frame " << i;
        lastGear = car->gearbox.curGear;
        if (car->curSpeed > 175.f) {
            ASSERT_EQ(car->gearbox.curGear, 7) << "above 175 the car is in gear 7";
        }
    }
    EXPECT_LE(highest, GetParam().maxSpeed);
    // The last frame may end with its drag already taken off, so the speed can sit up to 1.5 / 60
    // = 0.025 below the limit. It may not sit above it, which the check on the highest speed
    // covers.
    EXPECT_NEAR(car->curSpeed, GetParam().maxSpeed, 1.5 * dt + 1e-4);  // the drag of the last frame
    EXPECT_EQ(car->gearbox.curGear, GetParam().topGear);
}

INSTANTIATE_TEST_SUITE_P(Cars, TopSpeed,
                         ::testing::Values(TopSpeedCase{115.f, 204.5f, 7},  // car 3
                                           TopSpeedCase{95.f, 170.5f, 6},   // car 1 never gets to gear 7
                                           TopSpeedCase{158.f, 277.6f, 7}),
                         PrintedName());  // car 5

struct GearCase {
    float powerConstant;
    int gear;
    float speed;
    int newGear;
    // Backfires counted over the single frame. In the table, the upshifts out of gears 2, 3 and 4
    // fire one, and so do the downshifts out of gears 3, 6 and 7; the other shifts fire none.
    int backfires;
};
void PrintTo(const GearCase& c, std::ostream* os) {
    *os << "power " << c.powerConstant << " gear " << c.gear << " speed " << c.speed;
}

class GearChange : public CarTest, public ::testing::WithParamInterface<GearCase> {};

// Each row stands just past or just short of a threshold, and one frame decides the shift. Drag is
// only 1.5 / 60 = 0.025 a frame, so 175.05 in gear 7 falls to 175.025 and stays. With a power
// constant of 1.2, gear 3 begins at 82 x 1.2 = 98.4, so 98 shifts down to gear 2.
TEST_P(GearChange, ShiftsAtTheThresholdsAndFiresTheBackfireWhereDue) {
    const GearCase& c = GetParam();
    CarMover* car = makeCar(158.f, c.powerConstant);
    GSM::gameState = GameState::STARTING;  // no pedals: only drag, which stays far from the thresholds
    car->gearbox.curGear = c.gear;
    car->curSpeed = c.speed;
    // On an upshift the engine speed has to fall to its target and on a downshift it has to rise.
    // Starting far away on the proper side keeps the change from finishing within the same frame,
    // which would leave changingGear false and fail the last check.
    car->gearbox.curRpm = c.newGear > c.gear ? 5000.f : 0.f;  // far from the gear change's target engine speed
    engine->frame();
    EXPECT_EQ(car->gearbox.curGear, c.newGear);
    EXPECT_EQ(car->backfire.backfiresFired, c.backfires);
    EXPECT_EQ(car->gearbox.changingGear, c.newGear != c.gear);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GearChange,
    ::testing::Values(GearCase{1.f, 1, 50.5f, 2, 0}, GearCase{1.f, 2, 82.5f, 3, 1}, GearCase{1.f, 3, 105.5f, 4, 1},
                      GearCase{1.f, 4, 130.5f, 5, 1}, GearCase{1.f, 5, 150.5f, 6, 0}, GearCase{1.f, 6, 175.5f, 7, 0},
                      GearCase{1.f, 2, 49.5f, 1, 0}, GearCase{1.f, 3, 81.5f, 2, 1}, GearCase{1.f, 4, 104.5f, 3, 0},
                      GearCase{1.f, 5, 129.5f, 4, 0}, GearCase{1.f, 6, 149.5f, 5, 1}, GearCase{1.f, 7, 174.5f, 6, 1},
                      // thresholds are strict and scale with powerConstant
                      GearCase{1.f, 1, 50.f, 1, 0}, GearCase{1.f, 7, 175.05f, 7, 0}, GearCase{1.2f, 1, 59.5f, 1, 0},
                      GearCase{1.2f, 1, 60.5f, 2, 0}, GearCase{1.2f, 3, 98.f, 2, 1}),
    PrintedName());

// A downshift is followed to its end: the gear changes at once, then the engine speed climbs frame
// by frame until it meets the new gear's figure, and changingGear stays set until it does.
TEST_F(CarMoverTest, DownshiftRaisesTheEngineToTheNewGearsSpeed) {
    CarMover* car = makeCar(115.f);
    GSM::gameState = GameState::STARTING;
    car->gearbox.curGear = 2;
    car->curSpeed = 49.f;
    car->gearbox.curRpm = 1200.f;
    engine->frame();
    ASSERT_EQ(car->gearbox.curGear, 1);
    // The speed is about 49 after the frame's drag, so the target is near 85 x 24 + 1000 = 3040.
    // It is worked out once, at the moment of the shift.
    const float target = 85.f * (car->curSpeed - 25.f) + 1000.f;  // gear 1's engine speed now
    int frames = 0;
    float last = car->gearbox.curRpm;
    // The frame cap turns a change that never ends into a failed check below instead of a hanging
    // test.
    while (car->gearbox.changingGear && frames < 600) {
        engine->frame();
        EXPECT_GE(car->gearbox.curRpm, last);
        last = car->gearbox.curRpm;
        ++frames;
    }
    EXPECT_FALSE(car->gearbox.changingGear);
    EXPECT_GE(car->gearbox.curRpm, target - 1.f);
    // One more frame after the change ties the engine speed to the road speed again; before that
    // it may still stand at the value where the climb stopped.
    engine->frame();
    EXPECT_NEAR(car->gearbox.curRpm, car->getRpmForSpeed(), 1e-3f);
    // 0.8 x changeGearSpeed per second from 1200 up to about 3040
    EXPECT_NEAR(frames, std::ceil((target - 1200.f) / (0.8f * car->gearbox.changeGearSpeed / 60.f)), 2);
}

TEST_F(CarMoverTest, UpshiftHoldsTheSpeedWhileTheEngineDrops) {
    CarMover* car = makeCar(115.f);
    GSM::gameState = GameState::RUNNING;
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setGasPressed(true);
    while (car->gearbox.curGear == 1) engine->frame();
    ASSERT_TRUE(car->gearbox.changingGear);
    // The speed at the shift is the reference for the whole change. The gas stays pressed
    // throughout, so a pedal that still worked during the change would show up as a rise.
    const float held = car->curSpeed;
    int frames = 0;
    while (car->gearbox.changingGear) {
        EXPECT_FLOAT_EQ(car->curSpeed, held) << "no gas and no drag during a gear change";
        // The engine speed may undershoot 1500 by at most one frame's fall, which is 10455.1 / 60,
        // about 174.
        EXPECT_GE(car->gearbox.curRpm, 1500.f - car->gearbox.changeGearSpeed / 60.f);
        engine->frame();
        ++frames;
    }
    EXPECT_GT(frames, 3);
    engine->frame();
    EXPECT_GT(car->curSpeed, held);
    EXPECT_NEAR(car->gearbox.curRpm, car->getRpmForSpeed(), 1e-3f);
}

// Gear and speed are set directly and no frame runs in between, so the automatic shift cannot
// correct pairs that do not belong together. Gears 0 and 8 lie outside the table and must give 0
// instead of reading past it.
TEST_F(CarMoverTest, EngineSpeedFollowsTheGearTable) {
    CarMover* car = makeCar(115.f, 1.1f);
    struct Row {
        int gear;
        float speed;
        float rpm;
    };
    // With a power constant of 1.1, gear 3 starts at 82 x 1.1 = 90.2, so at speed 100 it gives 77
    // x 9.8 + 1750 = 2504.6. Gear 1 measures from the unscaled 25 and gives 93.5 x 5 + 1000 =
    // 1467.5.
    const Row rows[] = {{1, 30.f, 1.1f * 85.f * 5.f + 1000.f},
                        {3, 100.f, 1.1f * 70.f * (100.f - 82.f * 1.1f) + 1750.f},
                        {7, 200.f, 1.1f * 70.f * (200.f - 175.f * 1.1f) + 3150.f},
                        {0, 100.f, 0.f},
                        {8, 100.f, 0.f}};
    for (const Row& r : rows) {
        car->gearbox.curGear = r.gear;
        car->curSpeed = r.speed;
        EXPECT_NEAR(car->getRpmForSpeed(), r.rpm, 0.01f) << "gear " << r.gear;
    }
}

// Every gear's engine-speed slope, base and reference speed (gear 1's reference is not scaled).
struct RpmCase {
    int gear;
    float speed;
    float slope, base, ref;
};
void PrintTo(const RpmCase& c, std::ostream* os) { *os << "gear " << c.gear; }

class EngineSpeed : public CarTest, public ::testing::WithParamInterface<RpmCase> {};

TEST_P(EngineSpeed, FollowsTheGearsSlopeAndBase) {
    const RpmCase& c = GetParam();
    const float pc = 1.1f;
    CarMover* car = makeCar(115.f, pc);
    car->gearbox.curGear = c.gear;
    car->curSpeed = c.speed;
    // Gear 1 counts from the base speed, which the power constant does not move. For gear 2 at
    // speed 70 the reference becomes 55, giving 77 x 15 + 1600 = 2755.
    const float ref = c.gear == 1 ? c.ref : c.ref * pc;
    EXPECT_NEAR(car->getRpmForSpeed(), pc * c.slope * (c.speed - ref) + c.base, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Gears, EngineSpeed,
                         ::testing::Values(RpmCase{1, 40.f, 85.f, 1000.f, 25.f}, RpmCase{2, 70.f, 70.f, 1600.f, 50.f},
                                           RpmCase{3, 100.f, 70.f, 1750.f, 82.f},
                                           RpmCase{4, 125.f, 70.f, 1800.f, 105.f},
                                           RpmCase{5, 150.f, 70.f, 2000.f, 130.f},
                                           RpmCase{6, 170.f, 70.f, 2400.f, 150.f},
                                           RpmCase{7, 200.f, 70.f, 3150.f, 175.f}),
                         PrintedName());

// One frame of held gas in each gear: maxAcceleration / (powerConstant x the gear's divisor),
// less the frame's drag.
struct AccelCase {
    float powerConstant;
    int gear;
    float speed;
    // How much weaker the pull is than in gear 1, before the power constant is applied. Gear 4 at
    // a power constant of 1.2 divides maxAcceleration by 1.2 x 6.5 = 7.8.
    float divisor;
};
void PrintTo(const AccelCase& c, std::ostream* os) { *os << "power " << c.powerConstant << " gear " << c.gear; }

class GasPerGear : public CarTest, public ::testing::WithParamInterface<AccelCase> {};

TEST_P(GasPerGear, AcceleratesByTheGearsDivisor) {
    const AccelCase& c = GetParam();
    CarMover* car = makeCar(158.f, c.powerConstant);  // car 5: 277.6 top speed, every gear reachable
    GSM::gameState = GameState::RUNNING;
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->gearbox.curGear = c.gear;
    car->curSpeed = c.speed;
    // The engine speed is matched to the road speed first, so the frame starts from a consistent
    // state and not with the engine speed left over from start-up.
    car->gearbox.curRpm = car->getRpmForSpeed();
    car->setGasPressed(true);
    engine->frame();
    // A gear change would suspend gas and drag and make the next check meaningless, so the test
    // stops here if one happened. At 1.2, gear 4 runs from 126 to 156 and the row's 138 lies well
    // inside.
    ASSERT_EQ(car->gearbox.curGear, c.gear) << "the speed stays inside the gear";
    const float dt = 1.f / 60.f;
    EXPECT_NEAR(car->curSpeed, c.speed + dt * car->maxAcceleration / (c.powerConstant * c.divisor) - 1.5f * dt, 2e-4f);
}

INSTANTIATE_TEST_SUITE_P(Gears, GasPerGear,
                         ::testing::Values(AccelCase{1.f, 1, 30.f, 1.f}, AccelCase{1.f, 2, 60.f, 1.9f},
                                           AccelCase{1.f, 3, 90.f, 3.6f}, AccelCase{1.f, 4, 115.f, 6.5f},
                                           AccelCase{1.f, 5, 140.f, 9.5f}, AccelCase{1.f, 6, 160.f, 13.f},
                                           AccelCase{1.f, 7, 190.f, 16.f},
                                           // the divisors scale with powerConstant, and so do the gears' bands
                                           AccelCase{1.2f, 4, 138.f, 6.5f}, AccelCase{1.2f, 5, 168.f, 9.5f}),
                         PrintedName());

// ---------------------------------------------------------------- launch burn-out

TEST_F(CarMoverTest, LongGasInFirstGearStartsOneBurnOutAtATime) {
    // A power constant of 2 moves the shift out of gear 1 from 50 to 100 and halves the pull,
    // which keeps the car in first gear long enough for the burn-out. The rating of 95 is above
    // the 84 that a burn-out needs.
    CarMover* car = makeCar(95.f, 2.f);  // a slow first gear: 3.9 s to the gear-2 speed
    GSM::gameState = GameState::RUNNING;
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setGasPressed(true);
    int starts = 0, skidFrames = 0;
    bool was = false;
    double firstAt = -1;
    for (int i = 0; i < 66; ++i) {  // 1.1 s: 0.65 s to the burn-out and its longest 0.45 s
        engine->frame();
        // Starts are counted on the change from off to on, so a burn-out lasting many frames
        // counts once. The time of the first one is kept to check the delay.
        if (car->atLaunchToSkid && !was) {
            ++starts;
            if (firstAt < 0) firstAt = Time::time();
        }
        if (car->atLaunchToSkid) ++skidFrames;
        was = car->atLaunchToSkid;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(firstAt, 0.68, 0.05);
    // The length is checked as a range, not a fixed count: 0.22 s is about 13 frames and 0.45 s is
    // 27, with one more allowed for the frame on which it begins.
    EXPECT_GE(skidFrames, 13);  // 0.22 s
    EXPECT_LE(skidFrames, 28);  // 0.45 s
    EXPECT_EQ(car->gearbox.curGear, 1);
}

TEST_F(CarMoverTest, QuickPushToSecondGearNeverBurnsOut) {
    // From 25 to 50 at 59.74 - 1.5 per second takes 25 / 58.24 = 0.43 s. That is short of the 0.65
    // s of first-gear gas a burn-out needs, so the shift to gear 2 comes first.
    CarMover* car = makeCar(115.f);  // car 3 is past 50 in 0.43 s
    GSM::gameState = GameState::RUNNING;
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setGasPressed(true);
    for (int i = 0; i < 180; ++i) {
        engine->frame();
        ASSERT_FALSE(car->atLaunchToSkid) << "frame " << i;
    }
    EXPECT_GE(car->gearbox.curGear, 2);
}

// ---------------------------------------------------------------- road edges

class RoadEdge : public CarTest, public ::testing::WithParamInterface<float> {};

// Follows the hit through its cycle: armed inside the road, spent on the first touch of the edge,
// and armed again only after the car has moved far enough back in. The hit count at each stage
// shows whether scraping along the edge is charged again.
TEST_P(RoadEdge, ClampsAtTheEdgeAndHitsOnceUntilBackInside) {
    const float width = GetParam();
    CarMover* car = makeCar(115.f, 1.f, width);
    // The limit is 43.8 for a width of 6.2 and 42 for a width of 8.
    const float m = 50.f - width;
    car->curSpeed = 60.f;
    car->gearbox.curGear = 2;
    engine->frame();  // arms the hit: the car starts in the middle of the road
    ASSERT_TRUE(car->canPlayHit);

    tilt(0.3f);
    engine->runFrames(120);
    EXPECT_FLOAT_EQ(car->getPosX(), m);
    EXPECT_EQ(car->boundaryHits, 1);
    // Drag alone could take at most 120 x 0.025 = 3 off in these frames, so a drop of more than
    // 12.9 has to come from the hit.
    EXPECT_LT(car->curSpeed, 60.f - 12.9f);  // one hit costs 13

    // Not far enough back in to re-arm: scraping the edge again is no new hit.
    tilt(0.f);
    // Re-arming happens somewhere between 1.4 and 1.6 inside the limit. For a width of 6.2, the
    // car at 42.4 stays disarmed and at 42.2 is armed again. The tilt is levelled first so that
    // steering does not push the car while the position is tested.
    car->transform().setPositionX(m - 1.4f);
    engine->frame();
    tilt(0.3f);
    engine->runFrames(30);
    EXPECT_EQ(car->boundaryHits, 1);

    tilt(0.f);
    car->transform().setPositionX(m - 1.6f);
    engine->frame();
    EXPECT_TRUE(car->canPlayHit);
    tilt(0.3f);
    engine->runFrames(30);
    EXPECT_EQ(car->boundaryHits, 2);

    tilt(-0.3f);  // and the far side clamps the same way
    // Crossing from one limit to the other is twice the way from the middle to the edge, hence
    // more frames than the first run. The trip also re-arms the hit, so the far side counts as the
    // third.
    engine->runFrames(180);
    EXPECT_FLOAT_EQ(car->getPosX(), -m);
    EXPECT_EQ(car->boundaryHits, 3);
}

INSTANTIATE_TEST_SUITE_P(Widths, RoadEdge, ::testing::Values(6.2f, 8.f), PrintedName());

// A hit costs 13, which would leave 12 here. The loss stops at the base speed of 25, while the hit
// itself still counts.
TEST_F(CarMoverTest, EdgeHitAtBaseSpeedKeepsBaseSpeed) {
    CarMover* car = makeCar(115.f);
    engine->frame();
    car->curSpeed = 25.f;
    tilt(0.3f);
    engine->runFrames(120);
    EXPECT_EQ(car->boundaryHits, 1);
    EXPECT_FLOAT_EQ(car->curSpeed, 25.f);
}

// ---------------------------------------------------------------- lean and turn

TEST_F(CarMoverTest, BodyLeansOutOfTheTurnYawsIntoItAndLiftsItsNoseUnderGas) {
    CarMover* car = makeCar(115.f);
    GSM::gameState = GameState::RUNNING;
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->setGasPressed(true);
    car->setRightPressed(true);
    engine->runFrames(40);
    const Transform& t = car->transform();
    EXPECT_GT(t.forward().x, 0.f) << "steering right turns the nose right";
    EXPECT_GT(t.forward().y, 0.f) << "the gas lifts the nose";
    EXPECT_GT(t.right().y, 0.f) << "the body rolls out of the turn: its right side rises";
    // The lean grows with both steering and speed: full steering at a speed of 60 gives 1 x 60 x
    // 0.025 = 1.5.
    EXPECT_NEAR(car->donmeTilt, car->horizontal * car->curSpeed * 0.025f, 1e-4f);
    // The yaw is only for show: the car still runs straight down the road.
    const float z0 = car->getPosZ();
    engine->frame();
    // Forward travel is 3.23 units per second for each unit of speed, so a speed of 60 covers 3.23
    // units in a frame. Moving along the yawed nose instead would shorten the step along z.
    EXPECT_NEAR(car->getPosZ() - z0, car->curSpeed * 3.23f / 60.f, 1e-3f);
}

TEST_F(CarMoverTest, SideScrapeFreezesTheBody) {
    CarMover* car = makeCar(115.f);
    GSM::controllerMode = ControllerMode::DIGITAL;
    car->curSpeed = 100.f;
    car->gearbox.curGear = 3;
    car->setRightPressed(true);
    engine->runFrames(20);
    // The state is set by hand between frames, with the steering still held. The saved rotation is
    // therefore a leaning, turned one, and a body that merely straightened up would fail the
    // comparison.
    GSM::carHitState = CarHitState::TINY_HIT_SIDE;
    const Quat frozen = car->transform().rotation();
    engine->runFrames(20);
    // The lean value drops to zero while the body keeps its turned pose, so the pose must not be
    // rebuilt from this value during the scrape.
    EXPECT_FLOAT_EQ(car->donmeTilt, 0.f);
    EXPECT_EQ(car->transform().rotation(), frozen);
    GSM::carHitState = CarHitState::NONE;
    engine->frame();
    EXPECT_NE(car->transform().rotation(), frozen);
}

// ---------------------------------------------------------------- dashboard

struct NeedleCase {
    std::string axle;
    int dir;
    float speed, rpm;
    // Expected needle angles in degrees, worked out by hand so that the table does not depend on
    // the code under test.
    float speedAngle, rpmAngle;
};
void PrintTo(const NeedleCase& c, std::ostream* os) {
    *os << "axle " << (c.axle.empty() ? "none" : c.axle) << " dir " << c.dir << " rpm " << c.rpm;
}

class Needles : public CarTest, public ::testing::WithParamInterface<NeedleCase> {};

// Each dial maps its range in a straight line from the zero angle. Speed 200 gives 135 - 200 x 270
// / 300 = -45. Engine speed 3000 shows as 6 on the dial and gives 120 - 6 x 240 / 8 = -60. A
// direction of -1 turns the other way, so the same speed gives 135 + 180 = 315.
TEST_P(Needles, PointAtTheCurrentSpeedAndEngineSpeed) {
    const NeedleCase& c = GetParam();
    GameObject* root = w().create("car");
    GameObject* body = w().create("body", root);
    // The test never hands the needles to the car; it finds them by these object names, so
    // renaming one here breaks the link.
    GameObject* ns = w().create("needle_speed", body);
    GameObject* nr = w().create("needle_rpm", body);
    auto* car = body->addComponent<CarMover>();
    car->dashboard.needleAxle = c.axle;
    car->dashboard.needleAxleDir = c.dir;
    car->dashboard.analogSpeedIndicatorAngleAtZero = 135.f;
    car->dashboard.analogSpeedIndicatorAngleAtMax = -135.f;
    car->dashboard.maxAnalogSpeedIndicatorValue = 300.f;
    car->dashboard.analogRpmIndicatorAngleAtZero = 120.f;
    car->dashboard.analogRpmIndicatorAngleAtMax = -120.f;
    car->dashboard.maxAnalogRpmIndicatorValue = 8.f;
    car->dashboard.rpmFactor = 0.002f;  // the dial reads thousands; the engine model's 3000 shows as 6
    // This frame runs the start-up, which sets gear and speed itself, so the test's own values
    // have to follow it.
    engine->frame();
    GSM::gameState = GameState::STARTING;
    car->curSpeed = c.speed;
    car->gearbox.curGear = 7;
    engine->frame();
    car->gearbox.curRpm = c.rpm;
    car->gearbox.changingGear = true;  // keep the engine speed as set
    engine->frame();
    car->gearbox.changingGear = false;
    // An empty axle name falls back to Z, which the last row of the table covers.
    const Vec3 axis = c.axle == "Y" ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    const float shown = car->curSpeed;  // the needle reads the speed after this frame's drag
    const float speedAngle = 135.f + shown * c.dir * -270.f / 300.f;
    EXPECT_NEAR(speedAngle, c.speedAngle, 0.1f);
    const Quat sw = angleAxis(speedAngle, axis), rw = angleAxis(c.rpmAngle, axis);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1. The tolerance of 1e-5 amounts to about half a degree.
    EXPECT_NEAR(std::fabs(glm::dot(ns->transform.localRotation(), sw)), 1.f, 1e-5f);
    EXPECT_NEAR(std::fabs(glm::dot(nr->transform.localRotation(), rw)), 1.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Dials, Needles,
                         ::testing::Values(NeedleCase{"Z", 1, 200.f, 3000.f, -45.f, -60.f},
                                           NeedleCase{"Y", 1, 200.f, 1500.f, -45.f, 30.f},
                                           NeedleCase{"", -1, 200.f, 1500.f, 315.f, 210.f}),
                         PrintedName());

// The calibration fields are left at their defaults. The needle starts at 30 degrees and not at
// zero, so a car that wrote a zero angle to it would be caught.
TEST_F(CarMoverTest, UncalibratedDialsLeaveTheNeedlesAlone) {
    GameObject* root = w().create("car");
    GameObject* body = w().create("body", root);
    GameObject* ns = w().create("needle_speed", body);
    ns->transform.setLocalEulerAngles(Vec3(0, 0, 30));
    const Quat before = ns->transform.localRotation();
    body->addComponent<CarMover>();
    engine->runFrames(10);
    EXPECT_EQ(ns->transform.localRotation(), before);
}

TEST_F(CarMoverTest, SteeringWheelFollowsTheSteeringFromItsRestingAngle) {
    GameObject* root = w().create("car");
    GameObject* body = w().create("body", root);
    GameObject* wheel = w().create("steering_wheel", body);
    wheel->transform.setLocalEulerAngles(Vec3(-65, 0, 0));
    const Quat rest = wheel->transform.localRotation();
    auto* car = body->addComponent<CarMover>();
    car->dashboard.steerWheel = wheel;
    GSM::controllerMode = ControllerMode::DIGITAL;
    engine->frame();
    car->setRightPressed(true);
    engine->runFrames(60);
    EXPECT_NEAR(car->dashboard.steerWheelAngle, 50.f, 1.f);  // full lock, with the hands' restless play
    // The turn is multiplied on the right of the resting rotation, so the wheel spins about its
    // own Y axis and keeps its slant. The other order would swing it about the parent's axis.
    const Quat expected = rest * angleAxis(car->dashboard.steerWheelAngle, Vec3(0, 1, 0));
    EXPECT_NEAR(std::fabs(glm::dot(wheel->transform.localRotation(), expected)), 1.f, 1e-5f);
    // Each frame the wheel closes 7 x dt of the gap.
    const float before = car->dashboard.steerWheelAngle;
    car->setRightPressed(false);
    // The steering is zeroed by hand because it would otherwise ease back over several frames and
    // the wheel would still be chasing a moving goal. With the goal at 0, one frame takes 50 to
    // about 50 x (1 - 0.117) = 44.2; the tolerance leaves room for the hands' play.
    car->horizontal = 0.f;
    engine->frame();
    EXPECT_NEAR(car->dashboard.steerWheelAngle, before * (1.f - 7.f / 60.f), 0.5f);
}

// ---------------------------------------------------------------- lanes

struct LaneCase {
    float x;
    int lane;
};
void PrintTo(const LaneCase& c, std::ostream* os) { *os << "x " << c.x; }

class CurLane : public CarTest, public ::testing::WithParamInterface<LaneCase> {};

// The lanes stand at -33, -11, 11 and 33. At -22 both neighbours are 11 away and lane 0 wins,
// while at -21 lane 1 is nearer by 10 to 12. The row at -2000 checks that the search has no
// distance limit. No frame runs after the move, so the road edge cannot pull the car back.
TEST_P(CurLane, NearestLaneWithTiesToTheLowerIndex) {
    makeLanes();
    CarMover* car = makeCar();
    car->transform().setPositionX(GetParam().x);
    EXPECT_EQ(car->getCurLaneNo(), GetParam().lane);
}

INSTANTIATE_TEST_SUITE_P(Positions, CurLane,
                         ::testing::Values(LaneCase{-33.f, 0}, LaneCase{-22.f, 0}, LaneCase{-21.f, 1}, LaneCase{0.f, 1},
                                           LaneCase{22.f, 2}, LaneCase{40.f, 3}, LaneCase{-2000.f, 0}),
                         PrintedName());

TEST_F(CarMoverTest, WithoutLanesTheCarIsInLaneZero) {
    CarMover* car = makeCar();
    car->transform().setPositionX(30.f);
    EXPECT_EQ(car->getCurLaneNo(), 0);
}

TEST_F(CarMoverTest, GoToLaneSteersIntoTheLaneAndEnds) {
    makeLanes();
    CarMover* car = makeCar();
    car->isAI = true;  // nothing else steers this car
    car->curSpeed = 60.f;
    car->gearbox.curGear = 2;
    car->transform().setPositionX(-11.f);
    car->goToLane(2);
    EXPECT_TRUE(car->laneChange.strafing);
    // This call must be ignored while the first change runs; if it took over, the car would head
    // left and miss the final lane check.
    car->goToLane(0);  // one lane change at a time
    float most = 0.f;
    for (int i = 0; i < 300 && car->laneChange.strafing; ++i) {
        engine->frame();
        most = std::max(most, car->horizontal);
    }
    EXPECT_FALSE(car->laneChange.strafing);
    EXPECT_FLOAT_EQ(car->horizontal, 0.f);
    EXPECT_GT(most, 0.5f);
    // The change ends short of the lane's centre, so the tolerance is wide. It stays below 11,
    // half the lane spacing, so the car is still nearest to lane 2.
    EXPECT_NEAR(car->getPosX(), 11.f, 8.f);
    EXPECT_EQ(car->getCurLaneNo(), 2);
}

// The player's lane change at a speed of 60: the steering builds up by 4 per second from the
// first step, eases off by 17 per second near the goal with a steering step in between, and
// ends once it swings past centre. Going left it ends as soon as it is near.
struct PlayerLaneCase {
    const char* name;
    float startX;
    int lane;
    float endX;
    // Frames from the call to the end of the change. Rightward changes stop about 2.6 units short
    // of the lane after 37 frames, leftward ones 5.25 units short after 27.
    int frames;
};

class LaneChangeTo : public CarTest, public ::testing::WithParamInterface<PlayerLaneCase> {};

TEST_P(LaneChangeTo, EndsWhereAndWhenTheSteeringSaysSo) {
    const PlayerLaneCase& c = GetParam();
    makeLanes();
    CarMover* car = makeCar();
    car->isAI = true;  // nothing else steers this car
    car->curSpeed = 60.f;
    car->gearbox.curGear = 2;
    car->transform().setPositionX(c.startX);
    car->goToLane(c.lane);
    const float dir = CarMover::getLanes()[static_cast<size_t>(c.lane)] > c.startX ? 1.f : -1.f;
    // goToLane takes the first steering step itself, before any frame runs: 4 / 60 = 0.067. The
    // five frames that follow bring it to six steps, 0.4.
    EXPECT_NEAR(car->horizontal, dir * 4.f / 60.f, 1e-6f) << "the first step steers at once";
    engine->runFrames(5);
    EXPECT_NEAR(car->horizontal, dir * 6.f * 4.f / 60.f, 1e-5f);
    // The five frames already run belong to the change, so the count starts from them.
    int frames = 5;
    while (car->laneChange.strafing && frames < 300) {
        engine->frame();
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_NEAR(car->getPosX(), c.endX, 0.02f);
    EXPECT_EQ(car->horizontal, 0.f);
    EXPECT_EQ(car->getCurLaneNo(), c.lane);
    const float x = car->getPosX();
    engine->runFrames(10);
    // The comparison is exact on purpose: any steering left over after the change would move the
    // car, however slightly.
    EXPECT_EQ(car->getPosX(), x) << "straight on after the change";
}

INSTANTIATE_TEST_SUITE_P(Lanes, LaneChangeTo,
                         ::testing::Values(PlayerLaneCase{"RightOneLane", -11.f, 2, 8.402f, 37},
                                           PlayerLaneCase{"RightToTheOuterLane", 11.f, 3, 30.402f, 37},
                                           PlayerLaneCase{"LeftOneLane", 11.f, 1, -5.75f, 27},
                                           PlayerLaneCase{"LeftFromTheOuterLane", 33.f, 2, 16.25f, 27}),
                         [](const auto& i) { return std::string(i.param.name); });

// From -14, lane 1 is only 3 units away, too near for a change to start. Indexes 4 and -1 lie just
// outside the four lanes and must be refused before the lane list is read.
TEST_F(CarMoverTest, GoToLaneIgnoresNearbyAndUnknownLanes) {
    makeLanes();
    CarMover* car = makeCar();
    car->transform().setPositionX(-14.f);
    car->goToLane(1);  // 3 units away
    EXPECT_FALSE(car->laneChange.strafing);
    car->goToLane(4);
    car->goToLane(-1);
    EXPECT_FALSE(car->laneChange.strafing);
}

// ---------------------------------------------------------------- high beam and resets

TEST_F(CarMoverTest, HighBeamSwitchesTheLightPoolOnlyWhenEnabled) {
    GameObject* root = w().create("car");
    GameObject* body = w().create("body", root);
    body->tag = "body";
    GameObject* pool = w().create("light_ground", body);
    auto* car = body->addComponent<CarMover>();
    engine->frame();
    EXPECT_EQ(car->highBeam.lightGround.get(), pool);
    // The pool is switched off by hand so that the refused switch-on below can be told apart from
    // one that worked.
    pool->setActive(false);

    car->turnSelektorOn(true);
    EXPECT_FALSE(pool->activeSelf()) << "the high beam is off until the run enables it";
    GSM::selektorEnabled = true;
    car->turnSelektorOn(true);
    EXPECT_TRUE(pool->activeSelf());
    car->turnSelektorOn(false);
    EXPECT_FALSE(pool->activeSelf());
}

// Three cars differ from the player's situation in one respect each: near in the same lane, far in
// the same lane, and near in the next lane. Only the first may react. The test never sets
// selektorEnabled; it looks at the effect on traffic, not at the light pool.
TEST_F(CarMoverTest, HighBeamMakesTheCarAheadInOurLaneGiveWay) {
    RandomCarSpawner* sp = makeLanes();
    // The names have to be set before makeCar, whose frame also starts the spawner and fills its
    // pool with one car per name.
    sp->traffics = {"traffic/saloon", "traffic/hatchback", "traffic/van"};
    CarMover* car = makeCar();
    car->transform().setPositionX(-11.f);  // lane 1
    ASSERT_EQ(sp->pool().size(), 3u);
    TrafficMover* ahead = sp->pool()[0];
    TrafficMover* farAhead = sp->pool()[1];
    TrafficMover* beside = sp->pool()[2];
    sp->SpawnCar(ahead, 1, 40.f, 90.f);
    sp->SpawnCar(farAhead, 1, 40.f, 600.f);
    sp->SpawnCar(beside, 2, 40.f, 90.f);
    // The cars start out unable to change lanes, so a later change of that state can be put down
    // to the high beam.
    for (TrafficMover* t : {ahead, farAhead, beside}) ASSERT_FALSE(t->canSwitchLane);
    // Given way: allowed to change lanes, faster than usual (and off it goes at once).
    auto gaveWay = [](TrafficMover* t) {
        return t->SWITCH_LANE_SPEED > 0.1f && (t->canSwitchLane || t->getLaneSwitched());
    };

    car->turnSelektorOn(true);
    engine->runFrames(12);  // 0.2 s: the driver ahead still thinks about it
    EXPECT_FALSE(gaveWay(ahead));
    // With the 12 frames before, this makes 32 frames or 0.53 s, just past the driver's half
    // second.
    engine->runFrames(20);  // past 0.5 s
    EXPECT_TRUE(gaveWay(ahead));
    EXPECT_FALSE(gaveWay(farAhead)) << "beyond the high beam's reach";
    EXPECT_FALSE(gaveWay(beside)) << "another lane";
}

// The z position becomes the camera's plus 78, so 500 gives 578. The car's x goes to 0, not to the
// camera's -3, and its own height of 1 is kept. Each field is first given a value the reset has to
// undo.
TEST_F(CarMoverTest, ResetPutsTheCarAheadOfTheCameraInFirstGear) {
    GameObject* cam = w().create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.setPosition(Vec3(-3.f, 12.f, 500.f));
    CarMover* car = makeCar();
    car->transform().setPosition(Vec3(30.f, 1.f, 900.f));
    car->curSpeed = 150.f;
    car->gearbox.curGear = 5;
    car->gearbox.curRpm = 2500.f;
    car->curStrafeSpeed = 10.f;
    GSM::carHitState = CarHitState::TINY_HIT;
    car->resetCar();
    EXPECT_EQ(car->transform().position(), Vec3(0.f, 1.f, 578.f));
    EXPECT_FLOAT_EQ(car->curSpeed, 25.f);
    EXPECT_EQ(car->gearbox.curGear, 1);
    EXPECT_FLOAT_EQ(car->gearbox.curRpm, 0.f);
    EXPECT_FLOAT_EQ(car->curStrafeSpeed, 1005.f);
    EXPECT_EQ(GSM::carHitState, CarHitState::NONE);
}

TEST_F(CarMoverTest, RearTapLastsHalfASecondAndDoesNotRestart) {
    CarMover* car = makeCar();
    car->tinyHitFront();
    EXPECT_EQ(GSM::carHitState, CarHitState::TINY_HIT);
    engine->runFrames(20);
    car->tinyHitFront();  // already tapped: the first tap's half second still counts
    // 20 + 11 frames are 0.52 s after the first tap but only 0.18 s after the second, so a tap
    // that restarted the timer would still be active here.
    engine->runFrames(11);
    EXPECT_EQ(GSM::carHitState, CarHitState::NONE);
}

TEST_F(CarMoverTest, ShowroomCarDoesNotStartUp) {
    // The garage shows the car template standing in the "menu" scene.
    dravio::testing::TempDir tmp;
    const std::filesystem::path& dir = tmp.path();
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream closes at the end of the statement, so the scene is completely written
    // before it is loaded.
    std::ofstream(dir / "scenes" / "menu.json")
        << R"({"objects": [{"name": "body", "tag": "body", "components": [{"type": "CarMover"}]}]})";
    Assets::setRoot(dir);
    ASSERT_TRUE(w().loadSceneNow("menu"));
    // Ten frames give the start-up ample chance to run. In the scene named "menu" it must hold
    // back, and the car must not roll forward.
    engine->runFrames(10);
    CarMover* car = w().findWithTag("body")->getComponent<CarMover>();
    EXPECT_FALSE(car->isStartedUp());
    EXPECT_FLOAT_EQ(car->getPosZ(), 0.f);
    // The assets root is set through a static call and outlives this test's world, so it is
    // pointed back at the game's assets before the temporary folder goes out of scope.
    Assets::setRoot(DRAVIO_SOURCE_ASSETS);
}

}  // namespace
}  // namespace dravio::test
