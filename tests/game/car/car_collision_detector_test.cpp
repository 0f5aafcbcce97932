// What touching traffic does to the player's car: crashes, side scrapes, back taps, the
// minimum-speed reset, the blink and the recovery after a crash.
#include "game/car/car_collision_detector.hpp"
#include "../../param_names.hpp"
#include "../traffic/traffic_fixture.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/car/car_crashed_mover.hpp"

namespace dravio::test {
namespace {

// Puts the player's car and one traffic car in a world and checks what contacts do to speed, car
// state and the blink. Most tests hand the detector contacts built by contact(), so the speeds at
// the moment of touching are exact; the last test lets overlapping volumes raise them. A hard hit
// hands the player's car from its own mover to the crashed mover, and a recovery hands it back and
// starts the blink. The game state is global, so the tests read it from GameStateManager.
class CollisionTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        makePlayer(0.f, 80.f);
        GameObject& body = player->gameObject();
        // The body's own renderers as the blink sees them.
        GameObject* shell = w().create("shell", &body);
        shell->tag = "full_body";
        w().create("roof", shell)->addComponent<MeshRenderer>();
        w().create("stop_left", shell)->addComponent<MeshRenderer>();
        // Off at the start, because the crash is what must switch it on; HitKind checks exactly
        // that.
        crashed = body.addComponent<CarCrashedMover>();
        crashed->setEnabled(false);
        detector = body.addComponent<CarCollisionDetector>();
        player->setEnabled(true);
        player->setSpeed(80.f);
        makeSpawner({"traffic/t_car", "traffic/t_car"});  // the car starts up in this first frame
        holdSpawning();
        // Set again because the first frame has already run the car, and the 35 threshold is
        // tested against exactly 80.
        player->setSpeed(80.f);
        traffic = release(spawner->pool()[0], 1, 40.f, 45.f);
        traffic->setEnabled(false);  // stands where the test puts it
    }

    // Builds the contact that touching one of the traffic car's volumes would give. The name
    // serves both as the child to look up and as the tag, and the child is used without a null
    // check, so it must be an existing volume such as "left_trigger".
    TriggerContact contact(const char* volume) {
        TriggerContact c;
        c.otherObject = traffic->gameObject().findChild(volume);
        c.other = c.otherObject->getComponent<BoxCollider>();
        c.otherTag = volume;
        c.otherParent = &traffic->gameObject();
        return c;
    }
    Component* roof() { return player->gameObject().findChild("roof")->getComponent("MeshRenderer"); }
    Component* stopLamp() { return player->gameObject().findChild("stop_left")->getComponent("MeshRenderer"); }
    // The traffic car's own crashed mover being enabled is the sign that it has reacted to a hit,
    // light or hard.
    bool trafficHit() { return traffic->crashedMover()->enabled(); }

    CarCollisionDetector* detector = nullptr;
    CarCrashedMover* crashed = nullptr;
    TrafficMover* traffic = nullptr;
};

// The player does 80, so traffic at 45 is exactly 35 slower and crashes, while 46 leaves a gap of
// 34 and only scrapes or taps. The limit itself belongs to the crash side, for the side and back
// volumes alike.
struct HitCase {
    float trafficSpeed;
    const char* volume;
    bool crash;
};
class HitKind : public CollisionTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitKind, ThirtyFiveFasterIsACrash) {
    traffic->setSpeed(GetParam().trafficSpeed);
    // The counter is global, so only its change during this hit is compared.
    const int crashesBefore = GameStateManager::timesCrashed;
    detector->onTriggerEnter(contact(GetParam().volume));
    EXPECT_EQ(GameStateManager::carState == CarState::CRASHED, GetParam().crash);
    EXPECT_EQ(GameStateManager::timesCrashed - crashesBefore, GetParam().crash ? 1 : 0);
    EXPECT_EQ(player->enabled(), !GetParam().crash);
    EXPECT_EQ(crashed->enabled(), GetParam().crash);
    EXPECT_TRUE(trafficHit()) << "the traffic car reacts either way";
    EXPECT_TRUE(traffic->gameObject().findChild("stop_left")->activeSelf());
    if (GetParam().crash) {
        // The crashed mover must keep the speed traffic had at the moment of the hit, since the
        // wreck's drift is worked out from it.
        EXPECT_EQ(crashed->crashedTrafficSpeed, GetParam().trafficSpeed);
    }
}
INSTANTIATE_TEST_SUITE_P(Speeds, HitKind,
                         ::testing::Values(HitCase{45.f, "left_trigger", true}, HitCase{45.f, "back_trigger", true},
                                           HitCase{46.f, "left_trigger", false}, HitCase{46.f, "right_trigger", false},
                                           HitCase{46.f, "back_trigger", false}),
                         [](const auto& i) {
                             return std::string(i.param.volume).substr(0, 4) + "_At" +
                                    std::to_string(static_cast<int>(i.param.trafficSpeed));
                         });

TEST_F(CollisionTest, SideScrapeCostsTenThenFivePerSecond) {
    traffic->setSpeed(20.f);
    traffic->setPosZ(5000.f);  // out of reach of the real volumes: the contacts come from the test
    // With its own mover off, the car neither accelerates nor brakes, so every change of speed
    // comes from the contacts.
    player->setEnabled(false);
    player->setSpeed(30.f);
    player->gameObject().transform.setRotation(quatFromEuler(Vec3(0, 10, 3)));
    detector->onTriggerEnter(contact("left_trigger"));
    const float afterHit = player->getSpeed();
    // The hit takes 30 down to 20; the lower bound also allows one step's worth of the continuous
    // loss of 5 per second.
    EXPECT_GE(afterHit, 30.f - 10.f - 5.f * kDt - 1e-4f);
    EXPECT_LE(afterHit, 20.f);
    EXPECT_EQ(GameStateManager::carHitState, CarHitState::TINY_HIT_SIDE);
    EXPECT_EQ(traffic->crashedMover()->rotateRight, 1);
    EXPECT_NEAR(glm::angle(player->gameObject().transform.rotation()), 0.f, 1e-4) << "the lean is cleared";
    // One second of continued contact, one physics step at a time.
    for (int i = 0; i < 50; ++i) {
        // The frame comes before each contact so that time moves on between them; 50 contacts at
        // 0.1 each make up the loss of 5.
        engine->frame();
        detector->onTriggerStay(contact("left_trigger"));
    }
    EXPECT_NEAR(player->getSpeed(), afterHit - 5.f, 0.05f);
    detector->onTriggerExit(contact("back_trigger"));
    EXPECT_EQ(GameStateManager::carHitState, CarHitState::TINY_HIT_SIDE) << "leaving the back keeps the side hit";
    detector->onTriggerExit(contact("left_trigger"));
    EXPECT_EQ(GameStateManager::carHitState, CarHitState::NONE);
}

TEST_F(CollisionTest, AHitTrafficCarHonksOnlyOnceButEveryScrapeCosts) {
    traffic->setSpeed(60.f);
    player->setSpeed(70.f);
    detector->onTriggerEnter(contact("right_trigger"));
    EXPECT_EQ(traffic->crashedMover()->rotateRight, -1);
    traffic->crashedMover()->setRotateRight(7);  // a second reaction would overwrite this
    // Read after the first scrape, so the difference below is the cost of the second one alone.
    const float before = player->getSpeed();
    detector->onTriggerEnter(contact("right_trigger"));
    EXPECT_EQ(traffic->crashedMover()->rotateRight, 7);
    EXPECT_NEAR(player->getSpeed(), before - 10.f, 0.2f);
}

TEST_F(CollisionTest, NoNewContactsWhileBlinkingOrCrashedButScrapesStillSlow) {
    for (CarState s : {CarState::BLINKING, CarState::CRASHED}) {
        GameStateManager::carState = s;
        // A gap of 60 would be a crash for a going car, so an unchanged state shows that the
        // contact was really ignored.
        traffic->setSpeed(0.f);
        player->setSpeed(60.f);
        detector->onTriggerEnter(contact("back_trigger"));
        EXPECT_EQ(GameStateManager::carState, s);
        EXPECT_FALSE(trafficHit());
        EXPECT_EQ(player->getSpeed(), 60.f);
        detector->onTriggerStay(contact("back_trigger"));
        EXPECT_EQ(player->getSpeed(), 60.f) << "the back hold is for a going car only";
        engine->frame();
        detector->onTriggerStay(contact("right_trigger"));
        EXPECT_LT(player->getSpeed(), 60.f);
    }
}

TEST_F(CollisionTest, BackTapHoldsTheCarJustBelowThenResetsItBelowTen) {
    traffic->setSpeed(30.f);
    player->setSpeed(40.f);
    // Player at 11 and traffic at 17 are 6 apart, enough for a back tap to turn the traffic car
    // the same way as a hit on its left side.
    traffic->setPosX(11.f + 6.f);  // the player sits more than 5 to its left
    placePlayer(11.f, 0.f);
    detector->onTriggerEnter(contact("back_trigger"));
    EXPECT_EQ(GameStateManager::carState, CarState::GOING);
    EXPECT_EQ(traffic->crashedMover()->rotateRight, 1);
    detector->onTriggerStay(contact("back_trigger"));
    EXPECT_EQ(player->getSpeed(), 29.f);

    // A tapped car doing 8 holds us at 7: below the minimum, the car is put back and blinks.
    traffic->setSpeed(8.f);
    detector->onTriggerStay(contact("back_trigger"));
    EXPECT_EQ(player->getSpeed(), 7.f);
    // The held contact only lowers the speed to 7; the reset to at least 25 and the move to the
    // middle happen in the next step.
    steps(1);
    EXPECT_GE(player->getSpeed(), 25.f);
    EXPECT_EQ(player->getPosX(), 0.f);
    EXPECT_TRUE(detector->blinker.blinkCarOn);
    EXPECT_FALSE(player->gameObject().getComponent<BoxCollider>()->enabled());
}

// Below a speed of 10 the car is put back on the road and blinks; at 10 it drives on.
struct MinSpeedCase {
    float speed;
    bool reset;
};
// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// MinSpeedCase.
void PrintTo(const MinSpeedCase& c, std::ostream* os) { *os << "speed " << c.speed; }
class MinSpeed : public CollisionTest, public ::testing::WithParamInterface<MinSpeedCase> {};

TEST_P(MinSpeed, ResetsOnlyBelowTen) {
    // Starting off centre makes the reset visible: a car that is put back ends at 0, one that
    // drives on stays at 11.
    placePlayer(11.f, 0.f);
    player->setSpeed(GetParam().speed);
    steps(1);
    EXPECT_EQ(detector->blinker.blinkCarOn, GetParam().reset);
    if (GetParam().reset) {
        EXPECT_EQ(player->getPosX(), 0.f);
        EXPECT_FLOAT_EQ(player->getSpeed(), 25.f);
    } else {
        EXPECT_NEAR(player->getPosX(), 11.f, 1e-3f);
        EXPECT_LT(player->getSpeed(), 25.f);
    }
}
INSTANTIATE_TEST_SUITE_P(Speeds, MinSpeed,
                         ::testing::Values(MinSpeedCase{9.9f, true}, MinSpeedCase{8.5f, true},
                                           MinSpeedCase{10.f, false}, MinSpeedCase{12.f, false}),
                         PrintedName());

TEST_F(CollisionTest, TheBlinkFlipsTwentyTimesAndLeavesTheBodyAsItWas) {
    detector->startBlinking();
    // Collider and car state are put by hand into their blinking condition, so that the checks at
    // the end show the blink restoring both.
    player->gameObject().getComponent<BoxCollider>()->setEnabled(false);
    GameStateManager::carState = CarState::BLINKING;
    int flips = 0;
    bool was = roof()->enabled();
    // Looks at the roof after every single step, since two flips between looks would go unnoticed.
    // The limit of 200 steps ends the loop if the blink never stops.
    for (int i = 0; i < 200 && detector->blinker.blinkCarOn; ++i) {
        steps(1);
        if (roof()->enabled() != was) ++flips;
        was = roof()->enabled();
        EXPECT_TRUE(stopLamp()->enabled()) << "lamps keep their own switching";
    }
    // An even number of flips brings the roof back to the visible state it started in.
    EXPECT_EQ(flips, 20);
    EXPECT_TRUE(roof()->enabled());
    EXPECT_EQ(GameStateManager::carState, CarState::GOING);
    EXPECT_TRUE(player->gameObject().getComponent<BoxCollider>()->enabled());
}

struct RecoveryCase {
    const char* name;
    GameState stateAfterCrash;  // what the HUD made of the crash
    bool recovers;
};
class Recovery : public CollisionTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(Recovery, BringsTheCarBackUnlessTheRunIsOver) {
    GameStateManager::gameState = GameState::RUNNING;
    traffic->setSpeed(20.f);
    detector->onTriggerEnter(contact("back_trigger"));
    ASSERT_EQ(GameStateManager::carState, CarState::CRASHED);
    // Written after the hit, in place of the HUD's answer, so that it overrides whatever state the
    // crash left; the recovery has to decide by this value.
    GameStateManager::gameState = GetParam().stateAfterCrash;
    const float wreckZ = player->getPosZ();
    engine->runFor(1.0);
    EXPECT_GT(player->getPosZ(), wreckZ) << "the wreck drifts on";
    // The wreck moves on at the traffic car's speed divided by 2.1: 20 / 2.1 * 3.23 is about 30.8
    // units in one second.
    EXPECT_NEAR(player->getPosZ() - wreckZ, 20.f / 2.1f * 3.23f * 1.0f, 0.5f);
    // The extra 0.1 s carries the run past the moment of recovery, which comes too late to disturb
    // the drift measured above.
    engine->runFor(0.1);
    if (GetParam().recovers) {
        EXPECT_EQ(GameStateManager::gameState, GameState::RUNNING);
        EXPECT_EQ(GameStateManager::carState, CarState::BLINKING);
        EXPECT_TRUE(player->enabled());
        EXPECT_FALSE(crashed->enabled());
        EXPECT_TRUE(detector->blinker.blinkCarOn);
    } else {
        EXPECT_EQ(GameStateManager::gameState, GameState::FINISHED);
        EXPECT_EQ(GameStateManager::carState, CarState::CRASHED);
        EXPECT_FALSE(player->enabled());
        EXPECT_TRUE(crashed->enabled());
    }
}
INSTANTIATE_TEST_SUITE_P(States, Recovery,
                         ::testing::Values(RecoveryCase{"Finished", GameState::FINISHED, false},
                                           RecoveryCase{"ContinueAccepted", GameState::CONTINUE, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// The volume carries the right tag, but its parent is a bare post with no traffic car on it, so
// neither the first touch nor a continued one may cost speed or set a hit state.
TEST_F(CollisionTest, VolumesOfOtherThingsAreIgnored) {
    GameObject* post = w().create("post");
    GameObject* vol = w().create("left_trigger", post);
    vol->tag = "left_trigger";
    TriggerContact c;
    c.otherObject = vol;
    c.otherTag = "left_trigger";
    c.otherParent = post;
    detector->onTriggerEnter(c);
    detector->onTriggerStay(c);
    EXPECT_EQ(player->getSpeed(), 80.f);
    EXPECT_EQ(GameStateManager::carHitState, CarHitState::NONE);
}

TEST_F(CollisionTest, RealVolumesRaiseTheContacts) {
    // Player body (34 long) overlapping the traffic car's back volume from behind.
    traffic->setSpeed(70.f);
    player->setSpeed(80.f);
    // The car's own mover is off so that it stays exactly where placePlayer() puts it.
    player->setEnabled(false);
    traffic->setPosX(11.f);
    placePlayer(11.f, 40.f - 10.f - 17.f - 0.7f);  // our front 0.2 short of its back volume
    steps(1);
    EXPECT_FALSE(trafficHit());
    // Moves the car 1 unit forward, from 0.2 short of the volume to 0.8 inside it. The speeds
    // differ by only 10, so this is a tap and not a crash.
    placePlayer(11.f, 40.f - 10.f - 17.f + 0.3f);
    steps(1);
    EXPECT_TRUE(trafficHit());
    EXPECT_EQ(GameStateManager::carState, CarState::GOING);
    steps(1);  // the contact goes on: held just below the (now slowing) traffic car
    EXPECT_LT(traffic->getSpeed(), 70.f);
    // The tolerance leaves room for the traffic car slowing within the same step in which the
    // player's speed is set from it.
    EXPECT_NEAR(player->getSpeed(), traffic->getSpeed() - 1.f, 0.41f);
}

}  // namespace
}  // namespace dravio::test
