// How a traffic car drives: braking behind slower cars, close passes, lane changes after the
// high beam, blinking out and parking.
#include "game/core/run_hud.hpp"
#include "game/traffic/ambulance_controller.hpp"
#include "traffic_fixture.hpp"

namespace dravio::test {
namespace {

// Fixture for the driving tests: a player at z 0 doing 50, and a pool of three cars of one
// template that start parked. The spawner releases nothing by itself, so the only cars on the road
// are the ones a test releases from cars.
class TrafficMoverTest : public TrafficTest {
protected:
    // The order matters. The player comes first because release() measures from it, and
    // holdSpawning() and pool() need the spawner that makeSpawner() creates.
    void SetUp() override {
        TrafficTest::SetUp();
        makePlayer(0.f, 50.f);
        makeSpawner({"traffic/t_car", "traffic/t_car", "traffic/t_car"});
        holdSpawning();
        cars = spawner->pool();
        // An interval of 1e9 seconds does not run out within a test, so a speed seen to change
        // comes from braking, a push or a direct call of tryToChangeSpeed().
        for (TrafficMover* t : cars) t->intervalForTryChangeSpeed = 1e9f;  // no random speed changes here
    }
    // Reads the left lamp only, and needs a child called stop_left in the template, since the
    // result of findChild is used unchecked.
    bool stopsLit(TrafficMover* t) { return t->gameObject().findChild("stop_left")->activeSelf(); }
    // Draws random speed changes until one goes the given way (dir +1 or -1), then follows it:
    // the times of each unit, checking the stop lamps while it runs.
    std::vector<double> followSpeedChange(TrafficMover* car, float speed, float dir, bool lampsWhileChanging) {
        // The first unit of a change is applied inside tryToChangeSpeed(), so the speed right
        // after the call already tells which way the draw went. A draw that went the other way, or
        // nowhere, is undone before the next one.
        for (int i = 0; i < 100; ++i) {
            car->setSpeed(speed);
            car->tryToChangeSpeed();
            if (car->getSpeed() == speed + dir) break;
            car->stopAllRoutines();
            // Stopping the routine halfway means it can't finish its own work, so the two flags
            // are cleared by hand. Otherwise the next draw would start as if the car were still
            // slowing down.
            car->isStopsOn = car->slowingDown = false;
        }
        // The first unit has already happened, so its time opens the list, and a full change of
        // five units gives five entries.
        std::vector<double> at{Time::time()};
        // Catches the case where all 100 draws missed. It has to be EXPECT: the ASSERT macros
        // return without a value, which a function returning a vector can't do.
        EXPECT_EQ(car->getSpeed(), speed + dir);
        float last = car->getSpeed();
        // Five units need at most 4 x 0.35 = 1.4 s after the first, so the rest of the 3 s shows
        // that no sixth unit follows.
        for (int i = 0; i < 150; ++i) {  // 3 s
            steps(1);
            if (car->getSpeed() != last) {
                EXPECT_EQ(car->getSpeed(), last + dir) << "one unit at a time";
                at.push_back(Time::time());
                last = car->getSpeed();
            }
            // The lamps are compared only until the fifth unit. What they do after it is left to
            // the caller to check.
            if (car->getSpeed() != speed + 5.f * dir) {
                EXPECT_EQ(stopsLit(car), lampsWhileChanging) << "at " << last;
            }
        }
        EXPECT_EQ(car->getSpeed(), speed + 5.f * dir) << "five units in all";
        return at;
    }
    std::vector<TrafficMover*> cars;
};

// The slow car is put back 100 units ahead at speed 50 before every step, so the fast car brakes
// against a constant target and any push shows up as a speed of 55 within that same step.
TEST_F(TrafficMoverTest, BrakesBehindASlowerCarAndSometimesPushesIt) {
    TrafficMover* slow = release(cars[0], 1, 200.f, 50.f);
    TrafficMover* fast = release(cars[1], 1, 100.f, 80.f);
    int brakingSteps = 0, pushes = 0;
    for (int i = 0; i < 300; ++i) {
        slow->setSpeed(50.f);
        slow->setPosZ(fast->getPosZ() + 100.f);  // keep the gap, so no overlap
        steps(1);
        // It brakes with 0.6 x the speed it first braked from, the strongest so far: 48 units a
        // second from 80, 0.96 a step, until it is 3 under the car ahead (47, after 35 steps).
        const float expected = std::max(47.f, 80.f - 0.96f * static_cast<float>(i + 1));
        ASSERT_NEAR(fast->getSpeed(), expected, 1e-3) << "step " << i;
        // Counts the steps that end above the slow car's 50. At 0.96 a step that is 31 of them: 80
        // - 31 x 0.96 = 50.24, and the next gives 49.28.
        if (fast->getSpeed() > 50.f) {
            ++brakingSteps;
            EXPECT_TRUE(stopsLit(fast));
            if (slow->getSpeed() == 55.f)
                ++pushes;
            else
                EXPECT_EQ(slow->getSpeed(), 50.f);
        }
    }
    EXPECT_EQ(fast->getSpeed(), 47.f);
    // Braking worked out afresh from a lower speed would be weaker, for instance 0.6 x 50 = 30,
    // but the field keeps the 48 reached from 80.
    EXPECT_NEAR(fast->MAX_FREN_GUCU, 48.f, 1e-3) << "the strongest braking so far stays";
    ASSERT_GT(brakingSteps, 30);
    // A push is a random draw with a chance of one in three per braking step. With 31 steps the
    // tolerance accepts 6 to 14 pushes.
    EXPECT_NEAR(static_cast<double>(pushes) / brakingSteps, 1.0 / 3.0, 0.15);
}

TEST_F(TrafficMoverTest, DropsBelowTheCarAheadWhenOverlappingIt) {
    release(cars[0], 2, 115.f, 60.f);
    TrafficMover* behind = release(cars[1], 2, 100.f, 90.f);  // front at 110, the other's rear at 105
    steps(1);
    // An overlap sets the speed directly instead of braking towards it. One step of ordinary
    // braking from 90 would take off only about 1 (0.6 x 90 x 0.02), while here the car falls to 6
    // under the one ahead at once.
    EXPECT_NEAR(behind->getSpeed(), cars[0]->getSpeed() - 6.f, 1e-3);
}

TEST_F(TrafficMoverTest, StopLampsGoOutWithTheRoadAheadClear) {
    TrafficMover* slow = release(cars[0], 1, 200.f, 40.f);
    TrafficMover* fast = release(cars[1], 1, 100.f, 80.f);
    steps(2);
    ASSERT_TRUE(stopsLit(fast));
    // Parking the slow car moves it to z -2000, which clears the lane. The very next step must
    // then put out both the lamp and the flag behind it.
    slow->reset();
    steps(1);
    EXPECT_FALSE(stopsLit(fast));
    EXPECT_FALSE(fast->isStopsOn);
}

// Player passes the car at a given speed and sideways distance; lengths 10/10, halves 6 + 6.2.
struct PassCase {
    const char* name;
    float playerSpeed;
    // Distance between the two centres, as the player stays at x 0. Less the two halves (12.2),
    // 22.1 leaves a gap of 9.9 and still counts, while 22.3 leaves 10.1 and does not.
    float dx;
    bool rewarded;
};
class ClosePass : public TrafficMoverTest, public ::testing::WithParamInterface<PassCase> {};

// The scene's HUD, as the traffic reaches it: notes each close pass.
class WowProbe : public RunHud {
    DRAVIO_COMPONENT(WowProbe)
public:
    std::vector<float> speeds;
    // Keeps the speed of each call, so the length of the list is also the number of rewards
    // announced.
    void playWow(float, float playerSpeed) override { speeds.push_back(playerSpeed); }
};

TEST_P(ClosePass, RewardsFastNearPassesOnce) {
    auto* hud = w().create("HUDManager")->addComponent<WowProbe>();
    player->setSpeed(GetParam().playerSpeed);
    TrafficMover* car = release(cars[0], 1, 500.f, 60.f);
    car->setEnabled(false);  // stands still; only its physics step runs below
    car->setPosX(GetParam().dx);
    placePlayer(0.f, 0.f);
    // Drive the player past in 1-unit steps.
    for (float z = 480.f; z < 560.f; z += 1.f) {
        // No engine frame runs in this loop. The player is placed and the car's physics step
        // called by hand, so the distance grows by exactly 1 from one check to the next.
        placePlayer(0.f, z);
        car->onFixedUpdate();
    }
    EXPECT_EQ(car->wowScored, GetParam().rewarded);
    // The pass itself is not noted either when the player is too slow or too far aside, so both
    // flags follow the same expectation. Exactly 100 is still too slow; the speed has to be above
    // it.
    EXPECT_EQ(car->yakinGecti, GetParam().rewarded);
    // The loop goes on to z 559, well after the reward is due, so a reward paid again on later
    // steps would make the list longer than one.
    EXPECT_EQ(hud->speeds, GetParam().rewarded ? std::vector<float>{GetParam().playerSpeed} : std::vector<float>{})
        << "the HUD hears of a rewarded pass once";
}
INSTANTIATE_TEST_SUITE_P(Passes, ClosePass,
                         ::testing::Values(PassCase{"At100", 100.f, 11.f, false},
                                           PassCase{"Above100", 100.5f, 11.f, true},
                                           PassCase{"JustWithinReach", 150.f, 22.1f, true},
                                           PassCase{"TooFarAside", 150.f, 22.3f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Same speed and distance as a rewarded pass, with only the car state changed. The pass is still
// noted in yakinGecti, so the state decides about the reward and not about the detection.
TEST_F(TrafficMoverTest, NoRewardWhenThePlayerIsNotGoing) {
    player->setSpeed(150.f);
    TrafficMover* car = release(cars[0], 1, 500.f, 60.f);
    car->setEnabled(false);
    car->setPosX(11.f);
    GameStateManager::carState = CarState::BLINKING;
    for (float z = 480.f; z < 560.f; z += 1.f) {
        placePlayer(0.f, z);
        car->onFixedUpdate();
    }
    EXPECT_TRUE(car->yakinGecti);
    EXPECT_FALSE(car->wowScored);
}

TEST_F(TrafficMoverTest, RewardComesWhenThePlayerIsMoreThan35UnitsAhead) {
    player->setSpeed(150.f);
    TrafficMover* car = release(cars[0], 1, 500.f, 60.f);
    car->setEnabled(false);
    car->setPosX(11.f);
    float rewardedAt = -1.f;
    for (float z = 480.f; z < 560.f && rewardedAt < 0.f; z += 1.f) {
        placePlayer(0.f, z);
        car->onFixedUpdate();
        if (car->wowScored) rewardedAt = z;
    }
    // The car stands at 500, so 535 is exactly 35 ahead and not yet enough; 536 is the first whole
    // unit beyond it.
    EXPECT_EQ(rewardedAt, 536.f);
}

// The player turns up beside the car after a jump (a reset, a long frame): the pass counts only
// while the car's front (10 long) is less than 25 units behind the player.
struct JumpCase {
    const char* name;
    float ahead;  // player z - car z right after the jump
    bool rewarded;
};
class PassAfterAJump : public TrafficMoverTest, public ::testing::WithParamInterface<JumpCase> {};

// Needs three steps: one with the player still 10 behind the car, one right after the jump where
// the pass is noted or not, and one far ahead where a noted pass is paid.
TEST_P(PassAfterAJump, CountsOnlyWithTheFrontLessThan25Behind) {
    player->setSpeed(150.f);
    TrafficMover* car = release(cars[0], 1, 500.f, 60.f);
    car->setEnabled(false);
    car->setPosX(11.f);
    placePlayer(0.f, 490.f);
    car->onFixedUpdate();
    // The car's front is at 510. A jump to 534.5 leaves it 24.5 behind the player, which counts;
    // 535.5 leaves it 25.5 behind, which doesn't.
    placePlayer(0.f, 500.f + GetParam().ahead);
    car->onFixedUpdate();
    EXPECT_EQ(car->yakinGecti, GetParam().rewarded);
    // 60 ahead is beyond the 35 units the reward waits for, so a missing reward here can only mean
    // that the pass was not noted.
    placePlayer(0.f, 560.f);
    car->onFixedUpdate();
    EXPECT_EQ(car->wowScored, GetParam().rewarded);
}
INSTANTIATE_TEST_SUITE_P(Jumps, PassAfterAJump,
                         ::testing::Values(JumpCase{"FrontJustInside", 34.5f, true},
                                           JumpCase{"FrontJustOutside", 35.5f, false},
                                           JumpCase{"FarPast", 50.f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

struct OffRoadCase {
    float x;
    bool parks;
};
class OffRoad : public TrafficMoverTest, public ::testing::WithParamInterface<OffRoadCase> {};

// The limit applies to both sides of the road, hence the cases at 40.5 and -40.5; 39 is outside
// the last lane's centre (33) but still on the road. The 70 steps make 1.4 s, enough for the 1.2 s
// of blinking before a car parks.
TEST_P(OffRoad, BlinksOutBeyond40) {
    TrafficMover* car = release(cars[0], 3, 300.f, 60.f);
    car->setPosX(GetParam().x);
    player->setSpeed(60.f);
    // The player keeps pace so the car never leaves the range.
    for (int i = 0; i < 70; ++i) {
        placePlayer(0.f, car->getPosZ() - 300.f);
        steps(1);
    }
    EXPECT_EQ(car->enabled(), !GetParam().parks);
    if (GetParam().parks) {
        EXPECT_EQ(car->getPosZ(), TrafficMover::kParkedZ);
        // Blinking switches renderers off and on, and a pool car is released again later, so
        // parking must leave them on or the car would return partly invisible.
        for (Component* r : car->gameObject().getComponentsInChildren<Component>(true))
            // (signal lamps are switched off with the hazard lights, the ground cone stays off)
            if (std::string_view(r->typeName()) == "MeshRenderer" && r->gameObject().name != "tr_light_ground" &&
                r->gameObject().name.rfind("signal_", 0) != 0) {
                EXPECT_TRUE(r->enabled()) << r->gameObject().name << " stays hidden after parking";
            }
        // The loop above also passes when it matches no renderer at all, so one that must exist is
        // checked by name.
        EXPECT_TRUE(car->gameObject().findChild("body")->getComponent("MeshRenderer")->enabled());
    }
    EXPECT_TRUE(poolIsSound());
}
// The test names are built from the outcome and the sign of x (ParksRight, ParksLeft, StaysRight).
// Another case with the same pair would repeat a name, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(
    Xs, OffRoad, ::testing::Values(OffRoadCase{40.5f, true}, OffRoadCase{-40.5f, true}, OffRoadCase{39.f, false}),
    [](const auto& i) { return std::string(i.param.parks ? "Parks" : "Stays") + (i.param.x < 0 ? "Left" : "Right"); });

// At speed 4 the blinking starts in the first step and its tenth toggle, 1.2 s later, parks the
// car. The waits of 0.9 and 0.3 s add up to just that, so shortening either would end the test too
// early.
TEST_F(TrafficMoverTest, AStoppedCarBlinksForASecondThenParks) {
    TrafficMover* car = release(cars[0], 1, 300.f, 4.f);
    steps(1);
    EXPECT_TRUE(car->blinker.blinkCarOn);
    engine->runFor(0.9);
    EXPECT_TRUE(car->enabled());
    engine->runFor(0.3);
    EXPECT_FALSE(car->enabled());
    EXPECT_TRUE(poolIsSound());
}

struct RangeCase {
    const char* name;
    float ahead;  // car z - player z at release
    bool parksAtOnce;
};
class LeavingRange : public TrafficMoverTest, public ::testing::WithParamInterface<RangeCase> {};

// The limits are measured from the player and not from the world's origin, which is why the player
// stands at 1000: a car at 861 stays and one at 859 parks, and ahead 3399 stays and 3401 parks.
TEST_P(LeavingRange, ParksBehindOrFarAhead) {
    player->setSpeed(60.f);
    placePlayer(0.f, 1000.f);
    TrafficMover* car = release(cars[0], 1, 1000.f + GetParam().ahead, 60.f);
    car->setEnabled(false);
    car->setEnabled(true);
    car->onFixedUpdate();
    EXPECT_EQ(!car->enabled(), GetParam().parksAtOnce);
}
INSTANTIATE_TEST_SUITE_P(Distances, LeavingRange,
                         ::testing::Values(RangeCase{"JustBehindLimit", -139.f, false},
                                           RangeCase{"PastBehindLimit", -141.f, true},
                                           RangeCase{"FarAheadLimit", 2399.f, false},
                                           RangeCase{"PastFarAhead", 2401.f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// The car is 300 behind the player, well past the usual limit of 140. With finishPos at -400 it is
// still in range and stays on the road.
TEST_F(TrafficMoverTest, ATemplateCanParkLater) {
    cars[0]->finishPos = -400.f;
    placePlayer(0.f, 1000.f);
    TrafficMover* car = release(cars[0], 1, 700.f, 60.f);
    car->onFixedUpdate();
    EXPECT_TRUE(car->enabled());
}

// Two phases: with a blocker 30 units ahead in lane 1 the car keeps its lane and its permission to
// change; once the blocker is parked it pulls out without a second flash.
TEST_F(TrafficMoverTest, PullsOutAfterTheHighBeamOnlyIntoAFreeLane) {
    TrafficMover* car = release(cars[0], 0, 300.f, 60.f);
    TrafficMover* blocker = release(cars[1], 1, 330.f, 60.f);
    player->setSpeed(60.f);
    car->increaseSwitchLaneSpeed();
    car->setCanSwitchLane(0);
    for (int i = 0; i < 20; ++i) {
        // The player is kept 300 behind, because a car too far ahead does not change lanes, as
        // NoLaneChangeFarAheadOfThePlayer shows at 600.
        placePlayer(0.f, car->getPosZ() - 300.f);
        steps(1);
    }
    EXPECT_FALSE(car->laneSwitched) << "lane 1 is taken";
    EXPECT_TRUE(car->canSwitchLane) << "keeps trying";
    EXPECT_EQ(car->getCurPosX(), kLanes[0]);

    blocker->reset();
    float lastX = car->getCurPosX();
    bool sawSwitch = false;
    // At 60 x 0.18 x 0.02 = 0.216 a step the 22 units between lanes take 102 steps, so 400 is only
    // a stop for a car that fails to move.
    for (int i = 0; i < 400 && car->getCurPosX() < kLanes[1]; ++i) {
        placePlayer(0.f, car->getPosZ() - 300.f);
        steps(1);
        // The flag is cleared again once the change is over, so it is gathered over all steps
        // instead of being read at the end.
        sawSwitch |= car->laneSwitched;
        EXPECT_GE(car->getCurPosX(), lastX);
        lastX = car->getCurPosX();
    }
    EXPECT_TRUE(sawSwitch);
    EXPECT_GE(car->getCurPosX(), kLanes[1]);
    // The car may pass the centre of the lane by part of one step, 0.216 at most, but must not
    // drift on.
    EXPECT_LT(car->getCurPosX(), kLanes[1] + 1.f);
    EXPECT_EQ(car->getLaneNo(), 1);
    steps(2);
    EXPECT_FALSE(car->laneSwitched);
    EXPECT_FALSE(car->canSwitchLane) << "one flash, one lane change";
}

// The permission is given just as in the test above, but at 600 ahead the car must not use it.
// Without the flash's boost a change would already show as 0.12 a step.
TEST_F(TrafficMoverTest, NoLaneChangeFarAheadOfThePlayer) {
    TrafficMover* car = release(cars[0], 0, 600.f, 60.f);
    car->setCanSwitchLane(0);
    steps(5);
    EXPECT_FALSE(car->laneSwitched);
    EXPECT_EQ(car->getCurPosX(), kLanes[0]);
}

// Everything a run can leave behind is switched on first: the faster lane change, the crashed
// mover and the stop lamps. The same car is released again later, so anything that survived
// reset() would leak into its next run.
TEST_F(TrafficMoverTest, ParkingClearsTheRunState) {
    TrafficMover* car = release(cars[0], 2, 300.f, 60.f);
    car->increaseSwitchLaneSpeed();
    car->crashedMover()->setEnabled(true);
    car->crashedMover()->turnStopsOn(true);
    car->reset();
    EXPECT_FALSE(car->enabled());
    EXPECT_FALSE(car->crashedMover()->enabled());
    EXPECT_FALSE(stopsLit(car));
    EXPECT_EQ(car->SWITCH_LANE_SPEED, 0.1f);
    EXPECT_EQ(car->getPosZ(), TrafficMover::kParkedZ);
    EXPECT_TRUE(poolIsSound());
}

TEST_F(TrafficMoverTest, AHitCarStopsAndBlinksOut) {
    TrafficMover* car = release(cars[0], 2, 300.f, 40.f);
    car->crashedMover()->setEnabled(true);
    player->setSpeed(40.f);
    // 200 steps are 4 s. Blinking out takes 1.2 s of that, which leaves 2.8 s for the car to slow
    // down from 40.
    for (int i = 0; i < 200 && car->enabled(); ++i) {
        placePlayer(0.f, car->getPosZ() - 300.f);
        steps(1);
    }
    EXPECT_FALSE(car->enabled()) << "a standing car blinks out and parks";
    EXPECT_TRUE(poolIsSound());
}

// The random speed changes: which way a draw goes depends on the band the speed is in.
struct SpeedBandCase {
    const char* name;
    float speed;
    // What is missing to 1 is the share of draws that change nothing: at 50 that is 1 - 2/5 - 1/5
    // = 2/5.
    double up, down;  // shares of the draws
};
class RandomSpeedChange : public TrafficMoverTest, public ::testing::WithParamInterface<SpeedBandCase> {};

// The cases sit on both sides of each limit, and a limit belongs to the band above it: 49.5 draws
// as a slow car, 50 already as a middle one. No frame runs between draws, so only the immediate
// first unit is seen.
TEST_P(RandomSpeedChange, GoesUpOrDownByTheBandsOdds) {
    const SpeedBandCase& c = GetParam();
    TrafficMover* car = release(cars[0], 1, 300.f, c.speed);
    constexpr int kTries = 600;
    int ups = 0, downs = 0;
    for (int i = 0; i < kTries; ++i) {
        car->setSpeed(c.speed);
        car->tryToChangeSpeed();  // a change takes its first step at once
        const float d = car->getSpeed() - c.speed;
        if (d == 1.f) {
            ++ups;
        } else if (d == -1.f) {
            ++downs;
        } else {
            ASSERT_EQ(d, 0.f);
        }
        car->stopAllRoutines();
        car->isStopsOn = car->slowingDown = false;
    }
    // With 600 draws the share scatters by about 0.02 (one standard deviation), so 0.07 leaves
    // more than three of them on each side.
    EXPECT_NEAR(static_cast<double>(ups) / kTries, c.up, 0.07) << ups << " up";
    EXPECT_NEAR(static_cast<double>(downs) / kTries, c.down, 0.07) << downs << " down";
    // The tolerance alone would let some 40 wrong draws through, so a direction with no share is
    // also required not to occur at all.
    if (c.up == 0.0) {
        EXPECT_EQ(ups, 0);
    }
    if (c.down == 0.0) {
        EXPECT_EQ(downs, 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Bands, RandomSpeedChange,
                         ::testing::Values(SpeedBandCase{"Slow", 40.f, 2.0 / 3, 0.0},
                                           SpeedBandCase{"JustBelow50", 49.5f, 2.0 / 3, 0.0},
                                           SpeedBandCase{"At50", 50.f, 2.0 / 5, 1.0 / 5},
                                           SpeedBandCase{"JustBelow80", 79.5f, 2.0 / 5, 1.0 / 5},
                                           SpeedBandCase{"At80", 80.f, 1.0 / 4, 1.0 / 4},
                                           SpeedBandCase{"JustBelow105", 104.5f, 1.0 / 4, 1.0 / 4},
                                           SpeedBandCase{"At105", 105.f, 0.0, 1.0 / 2},
                                           SpeedBandCase{"Fast", 130.f, 0.0, 1.0 / 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TrafficMoverTest, RandomSpeedUpIsOneUnitEvery035Seconds) {
    TrafficMover* car = release(cars[0], 1, 300.f, 40.f);
    const std::vector<double> at = followSpeedChange(car, 40.f, 1.f, false);
    ASSERT_EQ(at.size(), 5u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.35, 0.021) << "unit " << i;
}

// At 110 a draw can only go down or do nothing. The 0.25 s between units is 12.5 steps, so it too
// is seen up to one step off.
TEST_F(TrafficMoverTest, RandomSlowDownIsOneUnitEvery025SecondsUnderTheStopLamps) {
    TrafficMover* car = release(cars[0], 1, 300.f, 110.f);
    const std::vector<double> at = followSpeedChange(car, 110.f, -1.f, true);
    ASSERT_EQ(at.size(), 5u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.25, 0.021) << "unit " << i;
    EXPECT_FALSE(stopsLit(car)) << "the lamps go out after the last unit";
    EXPECT_FALSE(car->slowingDown);
}

// The lane change after the high beam: the lane number flips 4.5 units out of the old lane's
// centre, and the car moves sideways at speed x 0.18 (0.1 without the flash's boost).
struct TrafficLaneCase {
    const char* name;
    int from, to;
    bool flashed;
};
class TrafficLaneChange : public TrafficMoverTest, public ::testing::WithParamInterface<TrafficLaneCase> {};

// Follows the change step by step and checks that every sideways move has the same size and that
// the lane number flips at the right x.
TEST_P(TrafficLaneChange, SwitchesLane45OutAtTheSidewaysSpeed) {
    const TrafficLaneCase& c = GetParam();
    TrafficMover* car = release(cars[0], c.from, 300.f, 60.f);
    player->setSpeed(60.f);
    if (c.flashed) car->increaseSwitchLaneSpeed();
    car->setCanSwitchLane(0);
    const float L = kLanes[c.from], target = kLanes[c.to];
    const float dir = c.to > c.from ? 1.f : -1.f;
    const float step = 60.f * (c.flashed ? 0.18f : 0.1f) * kDt;
    float x = car->getCurPosX();
    int moves = 0;
    for (int i = 0; i < 400 && (dir > 0 ? x < target : x > target); ++i) {
        placePlayer(0.f, car->getPosZ() - 300.f);
        steps(1);
        const float nx = car->getCurPosX();
        // Steps without sideways movement are not counted, so the check holds whether or not the
        // car sets off in the very first step.
        if (nx != x) {
            ++moves;
            ASSERT_NEAR((nx - x) * dir, step, 1e-4f) << "step " << i;
        }
        // From lane 0 (x -33) the number must flip beyond -28.5. With the boost that is the 21st
        // move, 21 x 0.216 = 4.536, as 20 moves make only 4.32.
        const bool past = dir > 0 ? nx > L + 4.5f : nx < L - 4.5f;
        ASSERT_EQ(car->getLaneNo(), past ? c.to : c.from) << "at x " << nx;
        x = nx;
    }
    // 22 / 0.216 is 101.9, so 102 moves; without the boost 22 / 0.12 is 183.3, so 184. Taking off
    // 1e-3 keeps rounding from adding a move when the division comes out whole.
    EXPECT_EQ(moves, static_cast<int>(std::ceil(22.f / step - 1e-3f)));
    EXPECT_EQ(car->getLaneNo(), c.to);
}
INSTANTIATE_TEST_SUITE_P(Directions, TrafficLaneChange,
                         ::testing::Values(TrafficLaneCase{"RightAfterTheFlash", 0, 1, true},
                                           TrafficLaneCase{"LeftAfterTheFlash", 3, 2, true},
                                           TrafficLaneCase{"RightWithoutTheBoost", 0, 1, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TrafficMoverTest, BlinkTogglesTheBodyAtTheFirstStepPastATenthOfASecond) {
    TrafficMover* car = release(cars[0], 1, 300.f, 4.f);
    Component* body = car->gameObject().findChild("body")->getComponent("MeshRenderer");
    std::vector<int> toggles;
    bool was = body->enabled();
    int startedAt = -1;
    for (int i = 0; i < 100 && car->enabled(); ++i) {
        steps(1);
        if (startedAt < 0 && car->blinker.blinkCarOn) startedAt = i;
        // Parking switches the renderers back on, which would look like one more toggle, so
        // changes are noted only while the car is still enabled.
        if (car->enabled() && body->enabled() != was) toggles.push_back(i);
        was = body->enabled();
    }
    // The first toggle is measured from the start of the blinking, so the toggles are due at steps
    // 6, 12 and so on to 54, and the car parks at 60.
    ASSERT_EQ(startedAt, 0);
    ASSERT_EQ(toggles.size(), 9u) << "the tenth toggle parks the car";
    // 0.02 s steps: 0.12 s is the first time past 0.1 s, so every sixth step.
    int prev = startedAt;
    for (int t : toggles) {
        EXPECT_EQ(t - prev, 6);
        prev = t;
    }
    EXPECT_FALSE(car->enabled());
}

// The light bar: lamps alternate every half second while the siren runs.
class SirenTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        makePlayer();
        makeSpawner({"traffic/t_ambulance"});
        holdSpawning();
        amb = spawner->pool()[0];
        bar = amb->ambulance();
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use bar
        // without checking it.
        ASSERT_NE(bar, nullptr);
        left = amb->gameObject().findChild("lamp_left");
        right = amb->gameObject().findChild("lamp_right");
    }
    TrafficMover* amb = nullptr;
    AmbulanceController* bar = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

// The lamps must go dark in the setSiren(false) call itself, with no frame in between. The
// sequence behind them ends only at its next half-second mark, so isRunning is checked 0.6 s
// later.
TEST_F(SirenTest, OffMeansDark) {
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    amb->setSiren(true);
    engine->runFor(0.7);
    amb->setSiren(false);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    engine->runFor(0.6);
    EXPECT_FALSE(bar->isRunning);
}

TEST_F(SirenTest, OffAndOnWithinHalfASecondKeepsOneSequence) {
    amb->setSiren(true);
    engine->runFor(0.2);
    amb->setSiren(false);
    engine->runFor(0.1);
    amb->setSiren(true);
    // The first sequence lights the bar again when its half second is up and goes on flipping
    // once per 0.5 s; a second sequence would flip in between.
    int changes = 0;
    // Packs both lamps into one number: 0 is dark, 1 right, 2 left and 3 both, so a single
    // comparison notices any change.
    auto bars = [&] { return left->activeSelf() * 2 + right->activeSelf(); };
    int was = bars();
    for (int i = 0; i < 100; ++i) {  // 2 s
        steps(1);
        if (bars() != was) {
            ++changes;
            EXPECT_NE(left->activeSelf(), right->activeSelf()) << "exactly one lamp lit";
        }
        was = bars();
    }
    // The sequence started 0.3 s before the count, so within the 2 s counted it acts at 0.5, 1.0,
    // 1.5 and 2.0 s of its own time, which makes four changes.
    EXPECT_EQ(changes, 4);
}

// The draw is made on release, so the siren is read before reset() parks the car for the next
// round. The limits lie about 3.5 standard deviations (of roughly 10) from the expected 100.
TEST_F(SirenTest, AboutOneReleaseIn22TurnsTheSirenOn) {
    constexpr int kReleases = 2200;
    int on = 0;
    for (int i = 0; i < kReleases; ++i) {
        release(amb, 1, 300.f, 60.f);
        if (bar->sirenOn) ++on;
        amb->reset();
    }
    EXPECT_GT(on, 65);  // 100 expected
    EXPECT_LT(on, 135);
}

}  // namespace
}  // namespace dravio::test
