// The traffic pool: releases, the cap, the area check and the lane queries.
#include <map>

#include "traffic_fixture.hpp"

namespace dravio::test {
namespace {

using SpawnerTest = TrafficTest;

TEST_F(SpawnerTest, PoolStartsParkedWithGroundLightsOffAndWarmsUpOnce) {
    makePlayer();
    makeSpawner({"traffic/t_car", "traffic/t_big", "traffic/t_speedy"});
    holdSpawning();
    ASSERT_EQ(spawner->pool().size(), 3u);
    EXPECT_TRUE(poolIsSound());
    // A parked car is a disabled mover. Its light cone stays in the scene with the renderer off,
    // so the child is there to be found.
    for (TrafficMover* t : spawner->pool()) {
        EXPECT_FALSE(t->enabled());
        GameObject* cone = t->gameObject().findChild("tr_light_ground");
        ASSERT_NE(cone, nullptr);
        EXPECT_FALSE(cone->getComponent("MeshRenderer")->enabled());
    }
    // The flag is not set by building the pool; it turns true within the first 0.15 s of running.
    EXPECT_FALSE(Globals::trafficWarmedUp);
    engine->runFor(0.15);
    EXPECT_TRUE(Globals::trafficWarmedUp);
}

TEST_F(SpawnerTest, BrokenTemplatesAreLeftOutOfThePool) {
    makePlayer();
    // The missing template comes first, so this also shows that a failure does not stop the ones
    // after it, and that it leaves no empty slot in the pool.
    makeSpawner({"traffic/no_such_car", "traffic/t_car"});
    EXPECT_EQ(spawner->pool().size(), 1u);
    EXPECT_TRUE(poolIsSound());
}

TEST_F(SpawnerTest, NoAttemptWithTheCapReachedAndAnImmediateOneAfterAPark) {
    makePlayer();
    // Three cars for a cap of two: a third one stays parked, so only the cap can hold it back.
    makeSpawner({"traffic/t_car", "traffic/t_car", "traffic/t_car"});
    spawner->maxActiveTrafficNo = 2;
    engine->runFor(3.0);
    ASSERT_EQ(spawner->activeTrafficList.size(), 2u);
    // Hold the two where they are so that neither runs off and parks itself.
    for (TrafficMover* t : spawner->activeTrafficList) t->setEnabled(false);
    // An attempt moves this time on whether or not it releases a car, so an unchanged value proves
    // that none was made.
    const double frozen = spawner->nextSpawnTime;
    engine->runFor(2.0);
    EXPECT_EQ(spawner->nextSpawnTime, frozen) << "an attempt was made with the cap reached";
    EXPECT_EQ(spawner->activeTrafficList.size(), 2u);

    // Park one (as the car itself does); the very next physics step may release again. The one
    // left goes far away so that the spawn area is certainly free.
    TrafficMover* parked = spawner->activeTrafficList.front();
    // Undoes the hold from above before the car parks itself.
    parked->setEnabled(true);
    parked->reset();
    // Parking took the first car out of the active list, so the front is now the other one.
    spawner->activeTrafficList.front()->setPosZ(-900.f);
    ASSERT_EQ(spawner->activeTrafficList.size(), 1u);
    // The stored time passed long ago while the cap was reached, so one step is enough for the
    // next release.
    steps(1);
    EXPECT_EQ(spawner->activeTrafficList.size(), 2u);
    EXPECT_GT(spawner->nextSpawnTime, frozen);
    EXPECT_TRUE(poolIsSound());
}

TEST_F(SpawnerTest, ABlockedAreaCostsTheAttempt) {
    makePlayer();
    makeSpawner({"traffic/t_car", "traffic/t_car", "traffic/t_car", "traffic/t_car", "traffic/t_car"});
    holdSpawning();
    // Four very long cars cover 1475..1899 ahead in every lane.
    for (int lane = 0; lane < 4; ++lane) {
        // Each release takes the car out of the passive list, so the front is another car in every
        // round.
        TrafficMover* wall = spawner->passiveTrafficList.front();
        // From 1700 the car reaches 400 both ways, 1300 to 2100, which takes in the whole stretch
        // named above with room to spare.
        wall->frontLength = wall->backLength = 400.f;
        release(wall, lane, 1700.f, 0.f);
        wall->setEnabled(false);  // keep it standing there
    }
    // Well above the four standing cars, and a fifth is still parked, so neither the cap nor an
    // empty pool can be the reason for no release.
    spawner->maxActiveTrafficNo = 10;
    // Makes an attempt due at the very next physics step.
    spawner->nextSpawnTime = 0;
    steps(1);
    const double next = spawner->nextSpawnTime;
    // The blocked attempt still sets the full interval; it is not tried again in the next step.
    EXPECT_NEAR(next, Time::time() + spawner->spawnInterval, 1e-6);
    EXPECT_EQ(spawner->activeTrafficList.size(), 4u);
    // Nothing until the next attempt 0.7 s later (which is blocked again).
    engine->runFor(0.68);
    EXPECT_EQ(spawner->nextSpawnTime, next);
    steps(2);
    EXPECT_GT(spawner->nextSpawnTime, next);
    EXPECT_EQ(spawner->activeTrafficList.size(), 4u);
}

struct AreaCase {
    const char* name;
    float otherZ;  // the active car in lane 1 (lengths 10/10); the candidate (10/10) goes to z 100
    bool empty;
};
class AreaCheck : public TrafficTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaCheck, KeepsFiveUnitsBeforeAndAfter) {
    makePlayer();
    makeSpawner({"traffic/t_car", "traffic/t_car"});
    holdSpawning();
    // The first car of the pool stands on the road, the second stays parked and serves as the
    // candidate.
    release(spawner->pool()[0], 1, GetParam().otherZ, 50.f);
    EXPECT_EQ(spawner->isAreaEmpty(1, 100.f, spawner->pool()[1]), GetParam().empty);
    EXPECT_TRUE(spawner->isAreaEmpty(2, 100.f, spawner->pool()[1])) << "another lane never blocks";
}
INSTANTIATE_TEST_SUITE_P(Gaps, AreaCheck,
                         ::testing::Values(AreaCase{"SameSpot", 100.f, false}, AreaCase{"FiveBehind", 75.f, false},
                                           AreaCase{"MoreThanFiveBehind", 74.9f, true},
                                           AreaCase{"FiveAhead", 125.f, false},
                                           AreaCase{"MoreThanFiveAhead", 125.1f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(SpawnerTest, ReleasesRespectBigAndSpeedyCars) {
    makePlayer();
    makeSpawner({"traffic/t_car", "traffic/t_big", "traffic/t_speedy"});
    holdSpawning();
    spawner->maxActiveTrafficNo = 3;
    // Car name, then lane, then the number of releases seen there.
    std::map<std::string, std::map<int, int>> lanesSeen;
    int releases = 0;
    for (int i = 0; i < 400; ++i) {
        // Forces an attempt in each round instead of waiting out the interval, and every car is
        // parked again at the end of the round.
        spawner->nextSpawnTime = 0;
        steps(1);
        // Walks a copy, because reset takes the car out of the active list, which would break a
        // loop over the list itself.
        for (TrafficMover* t : std::vector<TrafficMover*>(spawner->activeTrafficList)) {
            ++releases;
            lanesSeen[t->gameObject().name][t->getLaneNo()]++;
            if (t->isSpeedy)
                EXPECT_EQ(t->getSpeed(), 105.f);
            else {
                EXPECT_GE(t->getSpeed(), spawner->trafficMinSpeed);
                EXPECT_LE(t->getSpeed(), spawner->trafficMaxSpeed);
            }
            EXPECT_FALSE(t->canSwitchLane) << "a released car may not change lanes by itself";
            EXPECT_EQ(t->getCurPosX(), kLanes[t->getLaneNo()]);
            t->reset();
        }
    }
    // Fewer than the 400 rounds, since an attempt may end without a release.
    EXPECT_GT(releases, 300);
    const auto& big = lanesSeen["t_big"];
    // Adds up whether each lane was seen at all, so a single lorry there is enough to fail.
    EXPECT_EQ(big.count(0) + big.count(1), 0u) << "a lorry in lanes 0 or 1";
    // With lanes 0 and 1 ruled out, this means that both of the others were used.
    EXPECT_GT(big.size(), 1u);
    EXPECT_EQ(lanesSeen["t_car"].size(), 4u);
    EXPECT_TRUE(poolIsSound());
}

TEST_F(SpawnerTest, SpeedRangeFollowsThePlayersTopSpeed) {
    // Set before the player and the spawner are made, because the range is read below without a
    // step in between.
    GameStateManager::carSpeed = 115.f;  // top speed 204.5
    makePlayer();
    makeSpawner({"traffic/t_car"});
    // 204.5 / 5.7 + 14 is about 49.88, and the upper end, 204.5 / 5.5 + 48.5, about 85.68.
    EXPECT_NEAR(spawner->trafficMinSpeed, 204.5f / 5.7f + 14.f, 1e-3);
    EXPECT_NEAR(spawner->trafficMaxSpeed, 204.5f / 5.5f + 48.5f, 1e-3);
}

TEST_F(SpawnerTest, NothingIsReleasedUnlessTheRunIsOn) {
    makePlayer();
    GameStateManager::gameState = GameState::STARTING;
    makeSpawner({"traffic/t_car"});
    // Several spawn intervals long, so a release would have come if the state did not hold it
    // back.
    engine->runFor(2.0);
    EXPECT_TRUE(spawner->activeTrafficList.empty());
    GameStateManager::gameState = GameState::RUNNING;
    // Much shorter than one interval: the first car comes at once when the run begins, not a full
    // interval later.
    engine->runFor(0.1);
    EXPECT_EQ(spawner->activeTrafficList.size(), 1u);
}

// The number of templates is the size of the pool, here made of the same car over and over.
struct CapCase {
    int templates;
    int startCap;
    int after25s;
};
class CapRoutine : public TrafficTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(CapRoutine, ClimbsEvery25SecondsAndWraps) {
    makePlayer();
    makeSpawner(std::vector<std::string>(GetParam().templates, "traffic/t_car"));
    GameStateManager::gameState = GameState::STARTING;  // keep the road empty
    spawner->maxActiveTrafficNo = GetParam().startCap;
    // Just past the first change of the cap and well before the second.
    engine->runFor(25.05);
    EXPECT_EQ(spawner->maxActiveTrafficNo, GetParam().after25s);
}
// With 16 cars the cap goes from 8 to 9, but from 14 it falls back to 8. With 15 cars 13 still
// climbs to 14, and with 10 cars 9 climbs to the pool size.
INSTANTIATE_TEST_SUITE_P(Caps, CapRoutine,
                         ::testing::Values(CapCase{16, 8, 9}, CapCase{16, 14, 8}, CapCase{15, 13, 14},
                                           CapCase{10, 9, 10}),
                         [](const auto& i) {
                             // gtest needs unique names of letters, digits and underscores; the
                             // first case becomes 16Templates_8To9.
                             return std::to_string(i.param.templates) + "Templates_" +
                                    std::to_string(i.param.startCap) + "To" + std::to_string(i.param.after25s);
                         });

TEST_F(SpawnerTest, CapStopsClimbingAtThePoolSize) {
    makePlayer();
    makeSpawner(std::vector<std::string>(10, "traffic/t_car"));
    GameStateManager::gameState = GameState::STARTING;
    engine->runFor(25.0 * 3 + 0.1);
    EXPECT_EQ(spawner->maxActiveTrafficNo, 10);
    // Two more intervals: at the pool size the cap neither climbs nor wraps.
    engine->runFor(50.0);
    EXPECT_EQ(spawner->maxActiveTrafficNo, 10);
}

// getTrafficAhead: cars (lengths 10/10) in lane 2 at z 100 and 300, one in lane 1 at 150; we stand
// at z 0 with lengths 8 (front) and 6 (back).
struct AheadCase {
    const char* name;
    int lane;
    // Distances from our own ends: a start of 0 or more counts from our front, so 103 begins at 0
    // + 8 + 103 = 111, while a negative one counts from our rear.
    float from, to;
    float expectZ;  // NAN: none
};
class AheadQuery : public TrafficTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(AheadQuery, FindsTheNearestBodyInTheWindow) {
    makePlayer(-5000.f);
    makeSpawner({"traffic/t_car", "traffic/t_car", "traffic/t_car"});
    holdSpawning();
    auto cars = spawner->pool();
    // The farther car is released first, so taking the first match in release order would give the
    // wrong one. The three speeds differ, so the speed query shows which car it found.
    release(cars[0], 2, 300.f, 50.f);
    release(cars[1], 2, 100.f, 40.f);
    release(cars[2], 1, 150.f, 30.f);
    const auto& c = GetParam();
    TrafficMover* found = spawner->getTrafficAhead(c.lane, 0.f, 8.f, 6.f, c.from, c.to);
    const float speed = spawner->getTrafficSpeedAheadV2(c.lane, 0.f, 8.f, 6.f, c.from, c.to);
    // NAN is not equal to itself, so it has to be asked for this way.
    if (std::isnan(c.expectZ)) {
        EXPECT_EQ(found, nullptr);
        // No car ahead is reported as -1, which cannot be mistaken for the speed of a standing
        // car.
        EXPECT_EQ(speed, -1.f);
    } else {
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getPosZ(), c.expectZ);
        EXPECT_EQ(speed, found->getSpeed());
    }
}
// A car counts by its rear end. With 82 the window ends at 90, exactly where the rear of the car
// at 100 is, and that is still inside. The backwards window ends at 0 + 8 + 50 = 58, short of that
// rear end.
INSTANTIATE_TEST_SUITE_P(
    Windows, AheadQuery,
    ::testing::Values(AheadCase{"NearestOfTwo", 2, 1.f, 400.f, 100.f},
                      // window ends at 0 + 8 + 81 = 89: the car's rear end (90) is just outside
                      AheadCase{"RearJustOutside", 2, 1.f, 81.f, NAN}, AheadCase{"RearJustInside", 2, 1.f, 82.f, 100.f},
                      AheadCase{"OtherLane", 1, 1.f, 140.f, 150.f}, AheadCase{"EmptyLane", 0, 1.f, 1000.f, NAN},
                      // from < 0 starts behind our rear: 0 - 6 - 200 = -206 still finds nothing behind
                      AheadCase{"BackwardsWindow", 2, -200.f, 50.f, NAN},
                      // a window starting past the first car's front (110) finds the second
                      AheadCase{"PastTheFirst", 2, 103.f, 400.f, 300.f}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(SpawnerTest, EqualRearEndsGoToTheEarlierRelease) {
    makePlayer(-5000.f);
    makeSpawner({"traffic/t_car", "traffic/t_car"});
    holdSpawning();
    auto cars = spawner->pool();
    // The second car of the pool goes first, so the result follows the order of release and not
    // the order in the pool.
    release(cars[1], 0, 100.f, 50.f);
    release(cars[0], 0, 100.f, 60.f);
    EXPECT_EQ(spawner->getTrafficAhead(0, 0.f, 8.f, 6.f, 1.f, 140.f), cars[1]);
}

}  // namespace
}  // namespace dravio::test
