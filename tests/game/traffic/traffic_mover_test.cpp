// How a traffic car drives: braking behind slower cars, close passes, lane changes after the
// high beam, blinking out and parking.
#include "game/core/run_hud.hpp"
#include "game/traffic/ambulance_controller.hpp"
#include "traffic_fixture.hpp"

namespace dravio::test {
namespace {

class TrafficMoverTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        makePlayer(0.f, 50.f);
        makeSpawner({"traffic/t_car", "traffic/t_car", "traffic/t_car"});
        holdSpawning();
        cars = spawner->pool();
        // An interval this long never runs out in a test, so a speed differs from the released one
        // only through what the test provokes.
        for (TrafficMover* t : cars) t->intervalForTryChangeSpeed = 1e9f;  // no random speed changes here
    }
    // Reads the left lamp alone for both, and needs a child named "stop_left" in the template, as
    // the result of findChild is used unchecked.
    bool stopsLit(TrafficMover* t) { return t->gameObject().findChild("stop_left")->activeSelf(); }
    std::vector<TrafficMover*> cars;
};

TEST_F(TrafficMoverTest, BrakesBehindASlowerCarAndSometimesPushesIt) {
    TrafficMover* slow = release(cars[0], 1, 200.f, 50.f);
    TrafficMover* fast = release(cars[1], 1, 100.f, 80.f);
    float prev = fast->getSpeed();
    float maxForce = 0.f;
    int brakingSteps = 0, pushes = 0;
    for (int i = 0; i < 300; ++i) {
        // A push leaves the slow car at 55. Setting it back each round keeps the target constant
        // and lets the next push be seen as a new one.
        slow->setSpeed(50.f);
        slow->setPosZ(fast->getPosZ() + 100.f);  // keep the gap, so no overlap
        steps(1);
        maxForce = std::max(maxForce, prev * 0.6f);
        const float floor = std::max(47.f, prev - maxForce * kDt);
        ASSERT_NEAR(fast->getSpeed(), std::min(prev, floor), 1e-3) << "step " << i;
        ASSERT_GE(fast->getSpeed(), 47.f);
        if (fast->getSpeed() > 50.f) {
            ++brakingSteps;
            EXPECT_TRUE(stopsLit(fast));
            if (slow->getSpeed() == 55.f) ++pushes;
            else EXPECT_EQ(slow->getSpeed(), 50.f);
        }
        prev = fast->getSpeed();
    }
    EXPECT_EQ(fast->getSpeed(), 47.f);
    EXPECT_NEAR(fast->MAX_FREN_GUCU, 48.f, 1e-3) << "the strongest braking so far stays";
    // 31 steps end above 50, as 80 - 31 x 0.96 = 50.24, so the bound is only just met. A change to
    // the speeds or the force can break it. With 31 steps the push ratio below accepts 6 to 14
    // pushes.
    ASSERT_GT(brakingSteps, 30);
    EXPECT_NEAR(static_cast<double>(pushes) / brakingSteps, 1.0 / 3.0, 0.15);
}

TEST_F(TrafficMoverTest, DropsBelowTheCarAheadWhenOverlappingIt) {
    release(cars[0], 2, 115.f, 60.f);
    TrafficMover* behind = release(cars[1], 2, 100.f, 90.f);  // front at 110, the other's rear at 105
    steps(1);
    // Ordinary braking would take only 1.08 off the 90 in one step. On overlap the speed is
    // instead set outright to 6 below that of the car in front, here about 54.
    EXPECT_NEAR(behind->getSpeed(), cars[0]->getSpeed() - 6.f, 1e-3);
}

TEST_F(TrafficMoverTest, StopLampsGoOutWithTheRoadAheadClear) {
    TrafficMover* slow = release(cars[0], 1, 200.f, 40.f);
    TrafficMover* fast = release(cars[1], 1, 100.f, 80.f);
    steps(2);
    ASSERT_TRUE(stopsLit(fast));
    // Parking the slow car takes it out of the lane, so the next look ahead finds nothing. Both
    // the lamp and the flag behind it have to follow.
    slow->reset();
    steps(1);
    EXPECT_FALSE(stopsLit(fast));
    EXPECT_FALSE(fast->isStopsOn);
}

// Player passes the car at a given speed and sideways distance; lengths 10/10, halves 6 + 6.2.
struct PassCase {
    const char* name;
    float playerSpeed;
    float dx;
    bool rewarded;
};
class ClosePass : public TrafficMoverTest, public ::testing::WithParamInterface<PassCase> {};

// The scene's HUD, as the traffic reaches it: notes each close pass.
class WowProbe : public RunHud {
    DRAVIO_COMPONENT(WowProbe)
public:
    // Keeps each call, not just a count, so that a second report of the same pass and a wrong
    // speed both make the comparison fail.
    std::vector<float> speeds;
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
        placePlayer(0.f, z);
        // Called by hand, as no engine frame runs here. The player goes from 20 behind the car to
        // 59 past it, which takes in the whole pass but stays short of the distance at which a car
        // left behind parks.
        car->onFixedUpdate();
    }
    EXPECT_EQ(car->wowScored, GetParam().rewarded);
    EXPECT_EQ(car->yakinGecti, GetParam().rewarded);
    EXPECT_EQ(hud->speeds, GetParam().rewarded ? std::vector<float>{GetParam().playerSpeed} : std::vector<float>{})
        << "the HUD hears of a rewarded pass once";
}
INSTANTIATE_TEST_SUITE_P(Passes, ClosePass,
                         ::testing::Values(PassCase{"At100", 100.f, 11.f, false},
                                           PassCase{"Above100", 100.5f, 11.f, true},
                                           PassCase{"JustWithinReach", 150.f, 22.1f, true},
                                           PassCase{"TooFarAside", 150.f, 22.3f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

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
    // The two flags part here: the near pass is noted whatever the player's state, while the score
    // needs the player to be GOING. Speed and distance would otherwise earn it.
    EXPECT_TRUE(car->yakinGecti);
    EXPECT_FALSE(car->wowScored);
}

struct OffRoadCase {
    float x;
    bool parks;
};
class OffRoad : public TrafficMoverTest, public ::testing::WithParamInterface<OffRoadCase> {};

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
        // Blinking hides and shows the renderers, so it could end on a hidden phase. The car goes
        // back to the pool and would then be invisible at its next release. Passing true takes in
        // inactive children as well.
        for (Component* r : car->gameObject().getComponentsInChildren<Component>(true))
            // (signal lamps are switched off with the hazard lights, the ground cone stays off)
            if (std::string_view(r->typeName()) == "MeshRenderer" && r->gameObject().name != "tr_light_ground" &&
                r->gameObject().name.rfind("signal_", 0) != 0)
                EXPECT_TRUE(r->enabled()) << r->gameObject().name << " stays hidden after parking";
        EXPECT_TRUE(car->gameObject().findChild("body")->getComponent("MeshRenderer")->enabled());
    }
    EXPECT_TRUE(poolIsSound());
}
// The names come from the outcome and the sign of x alone. A second case with the same outcome on
// the same side would repeat a name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(Xs, OffRoad,
                         ::testing::Values(OffRoadCase{40.5f, true}, OffRoadCase{-40.5f, true},
                                           OffRoadCase{39.f, false}),
                         [](const auto& i) { return std::string(i.param.parks ? "Parks" : "Stays") + (i.param.x < 0 ? "Left" : "Right"); });

// A speed of 4 already counts as stopped. Blinking starts in the first step; the car is still on
// the road after about 0.92 s and gone by 1.22 s.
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

TEST_P(LeavingRange, ParksBehindOrFarAhead) {
    player->setSpeed(60.f);
    placePlayer(0.f, 1000.f);
    TrafficMover* car = release(cars[0], 1, 1000.f + GetParam().ahead, 60.f);
    car->setEnabled(false);
    car->setEnabled(true);
    // One direct call is enough, because leaving the range parks the car within that very step,
    // without the second of blinking that a stopped car gets. The limits lie between 139 and 141
    // behind and between 2399 and 2401 ahead.
    car->onFixedUpdate();
    EXPECT_EQ(!car->enabled(), GetParam().parksAtOnce);
}
INSTANTIATE_TEST_SUITE_P(Distances, LeavingRange,
                         ::testing::Values(RangeCase{"JustBehindLimit", -139.f, false},
                                           RangeCase{"PastBehindLimit", -141.f, true},
                                           RangeCase{"FarAheadLimit", 2399.f, false},
                                           RangeCase{"PastFarAhead", 2401.f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TrafficMoverTest, ATemplateCanParkLater) {
    // The car will be 300 behind the player, where one with the usual limit of about 140 parks at
    // once. A finishPos of -400 keeps it driving.
    cars[0]->finishPos = -400.f;
    placePlayer(0.f, 1000.f);
    TrafficMover* car = release(cars[0], 1, 700.f, 60.f);
    car->onFixedUpdate();
    EXPECT_TRUE(car->enabled());
}

TEST_F(TrafficMoverTest, PullsOutAfterTheHighBeamOnlyIntoAFreeLane) {
    TrafficMover* car = release(cars[0], 0, 300.f, 60.f);
    // Same speed as the car and 30 further on, so it stays beside the gap: its rear is only 10
    // ahead of the car's front for as long as both drive.
    TrafficMover* blocker = release(cars[1], 1, 330.f, 60.f);
    player->setSpeed(60.f);
    car->increaseSwitchLaneSpeed();
    // The request outlives failed tries: it stays set while lane 1 is taken and is cleared only
    // once a lane change has been carried out.
    car->setCanSwitchLane(0);
    for (int i = 0; i < 20; ++i) {
        placePlayer(0.f, car->getPosZ() - 300.f);
        steps(1);
    }
    EXPECT_FALSE(car->laneSwitched) << "lane 1 is taken";
    EXPECT_TRUE(car->canSwitchLane) << "keeps trying";
    EXPECT_EQ(car->getCurPosX(), kLanes[0]);

    blocker->reset();
    float lastX = car->getCurPosX();
    bool sawSwitch = false;
    // Runs until the car has crossed from x -33 to -11; the bound of 400 steps turns a car that
    // never moves over into a failed check instead of an endless loop.
    for (int i = 0; i < 400 && car->getCurPosX() < kLanes[1]; ++i) {
        placePlayer(0.f, car->getPosZ() - 300.f);
        steps(1);
        // Collected with |= because laneSwitched drops back to false after the change and would be
        // lost if read only at the end.
        sawSwitch |= car->laneSwitched;
        EXPECT_GE(car->getCurPosX(), lastX);
        lastX = car->getCurPosX();
    }
    EXPECT_TRUE(sawSwitch);
    EXPECT_GE(car->getCurPosX(), kLanes[1]);
    EXPECT_LT(car->getCurPosX(), kLanes[1] + 1.f);
    EXPECT_EQ(car->getLaneNo(), 1);
    steps(2);
    EXPECT_FALSE(car->laneSwitched);
    EXPECT_FALSE(car->canSwitchLane) << "one flash, one lane change";
}

// Lane 1 is free here, so only the distance can hold the car back: 600 ahead of the player it
// ignores the request that it follows at 300.
TEST_F(TrafficMoverTest, NoLaneChangeFarAheadOfThePlayer) {
    TrafficMover* car = release(cars[0], 0, 600.f, 60.f);
    car->setCanSwitchLane(0);
    steps(5);
    EXPECT_FALSE(car->laneSwitched);
    EXPECT_EQ(car->getCurPosX(), kLanes[0]);
}

// Pool cars are used again, so whatever a run has changed must be undone by reset(). The test
// first dirties the switching speed, the crash behaviour and the stop lamps, then checks each of
// them.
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
    // Enabling the crash behaviour is all it takes to treat the car as hit; no collision is
    // staged.
    car->crashedMover()->setEnabled(true);
    player->setSpeed(40.f);
    // Allows up to 4 s. Checking enabled() first ends the loop before the player would be placed
    // relative to a car already parked at z -2000.
    for (int i = 0; i < 200 && car->enabled(); ++i) {
        placePlayer(0.f, car->getPosZ() - 300.f);
        steps(1);
    }
    EXPECT_FALSE(car->enabled()) << "a standing car blinks out and parks";
    EXPECT_TRUE(poolIsSound());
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
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null bar.
        ASSERT_NE(bar, nullptr);
        left = amb->gameObject().findChild("lamp_left");
        right = amb->gameObject().findChild("lamp_right");
    }
    TrafficMover* amb = nullptr;
    AmbulanceController* bar = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

TEST_F(SirenTest, OffMeansDark) {
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    amb->setSiren(true);
    engine->runFor(0.7);
    amb->setSiren(false);
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    // Switching off darkens the lamps at once, but the sequence behind them ends only when its
    // current half second is up; 0.6 s covers that wait.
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
    // Packs both lamps into one number: 0 dark, 1 right, 2 left, 3 both. A swap from one lamp to
    // the other is thus a single change.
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
    // Counted from the first switch-on, the sequence acts at 0.5, 1.0, 1.5 and 2.0 s, and the
    // watched stretch runs from 0.3 to 2.3 s, hence four changes. A second sequence begun at 0.3 s
    // would add its own at 0.8, 1.3 and 1.8 s.
    EXPECT_EQ(changes, 4);
}

}  // namespace
}  // namespace dravio::test
