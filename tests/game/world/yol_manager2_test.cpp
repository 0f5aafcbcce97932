// The endless road: sets laid out and recycled against the camera, weather emitters, thunder
// and the night cars.
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "../../platform/log_capture.hpp"
#include "engine/render/render_settings.hpp"
#include "road_check.hpp"
#include "world_fixture.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// The first set is laid along z from 0, one piece length apart. sonYol then holds the index of the
// last piece laid, 3 for a set of four, and curYolRepeat counts from 1, so the first drive over a
// set is repetition 1 and not 0.
TEST_F(WorldTest, FirstSetIsLinedUpBehindItsFirstPiece) {
    buildRoad({{4, 3}, {1, 1}});
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(piece(0, k)->transform.position(), Vec3(0.f, 2.f, k * kLen)) << "piece " << k;
    }
    EXPECT_EQ(manager->sonYol, 3);
    EXPECT_EQ(manager->activeYol, 0);
    EXPECT_EQ(manager->curYolRepeat, 1);
    EXPECT_EQ(roadCoverageError(*manager, 0.f, 3 * kLen), "");
}

// Drives the camera faster than the fastest car, several whole cycles, and checks after every
// physics step that the road under and ahead of the camera has no gap and no overlap, and that
// the sets follow each other the given number of times.
class RoadCycle : public WorldTest, public ::testing::WithParamInterface<RoadLayout> {};

TEST_P(RoadCycle, NeverGapsAndFollowsTheRepeatCounts) {
    const RoadLayout layout = GetParam();
    buildRoad(layout);
    const int fewest = *std::min_element(layout.pieces.begin(), layout.pieces.end());
    // The tightest moment is just before the first piece of the smallest set counts as passed: the
    // camera is then kPass beyond that piece and the road ends half a piece after the set's last
    // one. With {4, 2, 5} pieces this gives 1.5 * kLen - kPass. Checking farther ahead would
    // demand road the ring does not promise.
    const float ahead = (fewest - 0.5f) * kLen - kPass;  // road the ring always holds ahead

    std::vector<std::pair<int, int>> visits;  // (set, repetition) in the order they are driven
    int piecesPerCycle = 0;
    // Repeats multiply a set's share of the cycle: pieces {4, 2, 5} driven {2, 1, 3} times make 8
    // + 2 + 15 = 25 pieces. The drive is then 2.5 such cycles long, whatever the layout.
    for (size_t s = 0; s < layout.pieces.size(); ++s) piecesPerCycle += layout.pieces[s] * layout.repeats[s];
    const float dz = 37.f;  // units per step, 1850 per second
    const int steps = static_cast<int>(2.5f * piecesPerCycle * kLen / dz);
    for (int i = 0; i < steps; ++i) {
        step(dz);
        const std::string err = roadCoverageError(*manager, cameraZ(), cameraZ() + ahead);
        ASSERT_EQ(err, "") << "step " << i << " camera z " << cameraZ();
        // Only changes are recorded, so many steps within one repetition give a single entry,
        // while a repetition that is skipped or driven out of order still shows up in the
        // comparison below.
        const std::pair<int, int> now{manager->activeYolSetNo, manager->curYolRepeat};
        if (visits.empty() || visits.back() != now) visits.push_back(now);
    }
    // The expected order is built by cycling through the table until it is as long as what was
    // seen, because the drive may end in the middle of a cycle. For repeats {2, 1, 3} it runs
    // (0,1) (0,2) (1,1) (2,1) (2,2) (2,3) and starts over.
    std::vector<std::pair<int, int>> expected;
    while (expected.size() < visits.size())
        for (size_t s = 0; s < layout.repeats.size() && expected.size() < visits.size(); ++s)
            for (int r = 1; r <= layout.repeats[s] && expected.size() < visits.size(); ++r)
                expected.emplace_back(static_cast<int>(s), r);
    EXPECT_EQ(visits, expected);
    size_t perCycle = 0;
    for (int r : layout.repeats) perCycle += static_cast<size_t>(r);
    // The expected list is cut to the length of the visits, so a road that stopped advancing would
    // match it too. This count rules that out: repeats {2, 1, 3} make 6 visits a cycle, and more
    // than 12 are required.
    EXPECT_GT(visits.size(), 2 * perCycle) << "the drive went through two whole cycles";
}

INSTANTIATE_TEST_SUITE_P(Layouts, RoadCycle,
                         ::testing::Values(RoadLayout{{3, 3}, {1, 1}}, RoadLayout{{4, 2, 5}, {2, 1, 3}},
                                           RoadLayout{{6, 3}, {3, 2}}, RoadLayout{{2, 2, 2, 2}, {1, 2, 1, 2}}),
                         [](const auto& info) {
                             // Builds names such as p4x2p2x1p5x3, pieces before the x and repeats
                             // after it, using only characters GoogleTest accepts in a test name.
                             std::string n;
                             for (size_t i = 0; i < info.param.pieces.size(); ++i)
                                 n += "p" + std::to_string(info.param.pieces[i]) + "x" +
                                      std::to_string(info.param.repeats[i]);
                             return n;
                         });

// A set on its last repetition has no further use for its passed pieces, so the next set is laid
// behind it instead. Laying the next set and making it active are separate moments: the first
// happens when piece 0 is passed, the second only once the last piece is.
TEST_F(WorldTest, SetRepeatedOnceNeverRecyclesItsOwnPieces) {
    buildRoad({{3, 3}, {1, 2}});
    const std::vector<float> own{pieceZ(0, 0), pieceZ(0, 1), pieceZ(0, 2)};

    step(kPass + 1.f);  // the first piece is passed: the following set goes down at once
    // The next set continues from the last piece of set 0, not from the camera: its pieces stand
    // one, two and three lengths beyond own[2].
    EXPECT_FLOAT_EQ(pieceZ(1, 0), own[2] + kLen);
    EXPECT_FLOAT_EQ(pieceZ(1, 2), own[2] + 3 * kLen);
    EXPECT_EQ(manager->activeYolSetNo, 0);

    step(kLen);
    EXPECT_EQ(manager->activeYolSetNo, 0);
    step(kLen);  // the last piece is passed: the following set takes over
    EXPECT_EQ(manager->activeYolSetNo, 1);
    EXPECT_EQ(manager->activeYol, 0);
    EXPECT_EQ((std::vector<float>{pieceZ(0, 0), pieceZ(0, 1), pieceZ(0, 2)}), own) << "set 0 stayed where it was";
}

TEST_F(WorldTest, RoadCatchesUpOnePiecePerStepAfterALongStep) {
    buildRoad({{5, 5}, {2, 2}});
    // The jump puts the camera past the passing point of all five pieces of the first repetition
    // at once, yet a single physics step handles just one of them.
    step(kPass + 4 * kLen + 1.f);  // one long step: four and a bit pieces behind the camera
    EXPECT_EQ(manager->activeYol, 1) << "only one piece handled in that step";
    // The index wraps at the end of the set: the four catch-up steps give 2, 3, 4 and then 5 % 5 =
    // 0, which is the first piece of the second repetition.
    for (int expected = 2; expected <= 5; ++expected) {
        step();
        EXPECT_EQ(manager->activeYol, expected % 5) << "one more piece per step";
    }
    step();
    EXPECT_EQ(manager->activeYol, 0) << "caught up: nothing left to pass";
    EXPECT_EQ(manager->curYolRepeat, 2);
    EXPECT_EQ(roadCoverageError(*manager, cameraZ(), cameraZ() + 3 * kLen), "");
}

// Runs the road with rain and compares two independent records: the times the probe was asked for
// thunder and the times the sky lit up. Even if each interval were the longest one, eight claps
// would need about 10.75 + 7 * 19 = 143.75 seconds, hence the long run.
TEST_F(WorldTest, RainThunderComesAfterTenSecondsThenEveryFourToNineteen) {
    ThunderProbe thunder;
    thunder.attachTo(w().create("SoundManager"));
    ThunderProbe* probe = &thunder;
    auto* sky = w().create("sky")->addComponent<RenderSettings>();
    buildRoad({{3, 3}, {1, 1}}, [](YolManager2& m) { m.rainOn = true; });
    std::vector<double> strikes;  // when the sky lit up
    float lastFlash = 0.f;
    for (int i = 0; i < 10000; ++i) {
        engine->frame();
        // A flash is counted on the frame it rises from exactly zero, so the frames in which it
        // stays bright or fades do not count again. This relies on the sky going fully dark
        // between two strikes.
        if (sky->lightningFlash > 0.5f && lastFlash == 0.f) strikes.push_back(Time::time());
        lastFlash = sky->lightningFlash;
    }

    ASSERT_GE(probe->thunderTimes.size(), 8u);
    // The timer must pass 10 s strictly, then the clap waits 0.75 s.
    EXPECT_GT(probe->thunderTimes[0], 10.75);
    EXPECT_LT(probe->thunderTimes[0], 10.75 + 0.05);
    std::set<int> intervals;
    for (size_t i = 1; i < probe->thunderTimes.size(); ++i) {
        const double gap = probe->thunderTimes[i] - probe->thunderTimes[i - 1];
        // A drawn interval of 7 seconds shows up as a gap of about 7.02, so one step is taken off
        // before rounding. The tolerance is just over one step, which leaves room for the clap's
        // own delay to end a step sooner or later.
        const double whole = std::round(gap - 0.02);  // one step to get strictly past the interval
        EXPECT_NEAR(gap - 0.02, whole, 0.021) << "whole seconds between claps";
        EXPECT_GE(whole, 4);
        EXPECT_LE(whole, 19);
        intervals.insert(static_cast<int>(whole));
    }
    EXPECT_GT(intervals.size(), 3u) << "the intervals are drawn, not fixed";
    // The sizes must agree before the loop pairs strikes and claps by index; each flash comes 0.75
    // seconds ahead of its own clap.
    ASSERT_EQ(strikes.size(), probe->thunderTimes.size()) << "every clap has its flash";
    for (size_t i = 0; i < strikes.size(); ++i) EXPECT_NEAR(probe->thunderTimes[i] - strikes[i], 0.75, 0.021);
    EXPECT_EQ(sky->lightningFlash, 0.f) << "the sky goes dark again";
}

TEST_F(WorldTest, NoThunderWithoutRain) {
    ThunderProbe thunder;
    thunder.attachTo(w().create("SoundManager"));
    ThunderProbe* probe = &thunder;
    buildRoad({{3, 3}, {1, 1}}, [](YolManager2& m) { m.snowOn = true; });
    // Thirty seconds is well beyond the 10.75 or so at which the first clap would come with rain,
    // so silence here means the timer does not run for snow.
    engine->runFor(30.0);
    EXPECT_TRUE(probe->thunderTimes.empty());
}

struct WeatherCase {
    const char* name;
    bool rain;
    Vec3 euler;  // the emitter's rotation: rain keeps its asset's, snow none
};
class Weather : public WorldTest, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(Weather, EmittersHoldHeightAndLeapFrogAheadOfTheCamera) {
    const WeatherCase c = GetParam();
    // Picks which weather flag to set through a reference, so that one body serves both kinds and
    // exactly one of the two flags is switched on.
    buildRoad({{4, 4}, {1, 1}}, [&](YolManager2& m) { (c.rain ? m.rainOn : m.snowOn) = true; });
    const auto& fx = manager->getFxParticles();
    ASSERT_EQ(fx.size(), 2u);
    ASSERT_TRUE(fx[0] && fx[1]);
    EXPECT_EQ(fx[0]->transform.position(), Vec3(0.f, 47.f, 0.f));
    EXPECT_EQ(fx[1]->transform.position(), Vec3(0.f, 47.f, kLen));
    const Vec3 e = fx[0]->transform.eulerAngles();
    EXPECT_NEAR(glm::length(e - c.euler), 0.f, 0.01f) << e.x << " " << e.y << " " << e.z;

    int moves = 0;
    for (int i = 0; i < 400; ++i) {
        const int before = manager->activefxNo;
        step(23.f);
        // A change of activefxNo marks a leap. The emitters stay one piece length apart, so the
        // one behind must jump two lengths: from 0 to 2 * kLen when the other stands at kLen.
        if (manager->activefxNo != before) ++moves;
        const float a = fx[0]->transform.position().z, b = fx[1]->transform.position().z;
        ASSERT_FLOAT_EQ(fx[0]->transform.position().y, 47.f);
        ASSERT_FLOAT_EQ(fx[1]->transform.position().y, 47.f);
        ASSERT_FLOAT_EQ(std::fabs(a - b), kLen);
        ASSERT_GT(std::max(a, b), cameraZ()) << "one emitter is always ahead";
    }
    // The camera covers 400 * 23 = 9200 units, so more than 80 leaps means less than 115 units
    // between them on average. Emitters that never moved would fail here as well as in the loop.
    EXPECT_GT(moves, 80);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Weather,
                         ::testing::Values(WeatherCase{"rain", true, Vec3(10, 0, 0)},
                                           WeatherCase{"snow", false, Vec3(0, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, NightShowsExactlyOneCarPerSideAndChoosesAgainEachSetCycle) {
    GameObject* holder = w().create("night_cars");
    // The cars are children of a holder that is itself moved along the road, so their places are
    // compared in local coordinates and the holder's own z of 500 does not matter.
    holder->transform.setPosition(Vec3(0, 0, 500));
    std::vector<ObjRef> left, right;
    for (int i = 0; i < 3; ++i) left.emplace_back(w().create("left" + std::to_string(i), holder));
    for (int i = 0; i < 2; ++i) right.emplace_back(w().create("right" + std::to_string(i), holder));
    const Vec3 lp(-70, 0, 40), rp(70, 0, 80);
    buildRoad({{3, 3}, {1, 1}}, [&](YolManager2& m) {
        m.isNight = true;
        m.leftCars = left;
        m.rightCars = right;
        m.leftCarPosition = lp;
        m.rightCarPosition = rp;
    });
    // Returns how many cars stand at the display place and adds their names to the set, which
    // builds up over the whole drive. Cars not chosen stay in the scene but must be parked at
    // local z -10000; any other position is a failure.
    auto shown = [](const std::vector<ObjRef>& cars, const Vec3& at, std::set<std::string>& names) {
        int n = 0;
        for (auto& c : cars) {
            const Vec3 p = c->transform.localPosition();
            if (p == at) {
                ++n;
                names.insert(c->name);
            } else {
                EXPECT_EQ(p, Vec3(0, 0, -10000)) << c->name << " is either shown or out of sight";
            }
        }
        return n;
    };
    std::set<std::string> leftSeen, rightSeen;
    int choices = 0;
    for (int i = 0; i < 3000; ++i) {
        const int yolBefore = manager->activeYol;
        step(19.f);
        // Both sets are driven once per cycle, so each repetition is a last one and passing from
        // piece 1 to piece 2 is a moment of choice in either set.
        if (yolBefore == 1 && manager->activeYol == 2) ++choices;  // second piece of a last repetition
        ASSERT_EQ(shown(left, lp, leftSeen), 1) << "step " << i;
        ASSERT_EQ(shown(right, rp, rightSeen), 1) << "step " << i;
    }
    EXPECT_GT(choices, 50);
    EXPECT_EQ(leftSeen.size(), 3u) << "every left car gets its turn over many cycles";
    EXPECT_EQ(rightSeen.size(), 2u);
}

TEST_F(WorldTest, BrokenRoadDataIsReportedAndTheGameGoesOn) {
    // The capture starts before the road is built, so that errors logged while the manager starts
    // up are caught too.
    dravio::testing::LogCapture logs;
    buildRoad({{}, {}});
    engine->runFrames(5);
    EXPECT_FALSE(manager->isRunning());
    ASSERT_FALSE(logs.errors().empty());
    EXPECT_THAT(logs.errors().front(), HasSubstr("no road sets"));
}

TEST_F(WorldTest, ConsecutiveSetsSharingAPieceAreRefused) {
    dravio::testing::LogCapture logs;
    // Puts the middle piece of set 0 into set 1 as its last. Set 1 is laid down while set 0 is
    // still being driven, so a shared piece would be pulled out from under the camera.
    buildRoad({{3, 3}, {1, 1}}, [this](YolManager2& m) { m.yolSetleri[1]->yolParcalari[2] = ObjRef(piece(0, 1)); });
    engine->runFrames(3);
    EXPECT_FALSE(manager->isRunning());
    ASSERT_FALSE(logs.errors().empty());
    EXPECT_THAT(logs.errors().front(), HasSubstr("share the piece 's0p1'"));
}

TEST_F(WorldTest, PieceDestroyedMidRunStopsTheRoadWithAnError) {
    dravio::testing::LogCapture logs;
    buildRoad({{3, 3}, {1, 1}});
    // The road is first driven past one piece, so the loss hits a running manager and not its
    // start-up checks.
    step(kPass + 1.f);
    w().destroy(piece(0, 2));
    engine->runFrames(2);
    EXPECT_FALSE(manager->isRunning());
    ASSERT_FALSE(logs.errors().empty());
    EXPECT_THAT(logs.errors().front(), HasSubstr("destroyed"));
}

// The road's positions are fields a script may set; one set out of range stops the road with
// an error instead of reading past the sets or pieces.
struct IndexCase {
    const char* field;
    int value;
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.field << "=" << c.value; }
class RoadIndexFromScript : public WorldTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(RoadIndexFromScript, StopsTheRoadWithAnError) {
    dravio::testing::LogCapture logs;
    buildRoad({{3, 3}, {1, 1}});
    step(kPass + 1.f);
    ASSERT_TRUE(manager->isRunning());
    const std::string f = GetParam().field;
    // Binds to the live field of the manager, so the assignment below changes its state directly.
    // A name other than the first two selects activeYolSetNo.
    int& target = f == "activeYol" ? manager->activeYol : f == "sonYol" ? manager->sonYol : manager->activeYolSetNo;
    target = GetParam().value;
    // The bad index does its harm only when the road uses it, so the camera is moved on again to
    // make the manager handle its position.
    step(kPass + 1.f);
    engine->runFrames(2);
    EXPECT_FALSE(manager->isRunning());
    ASSERT_FALSE(logs.errors().empty());
    EXPECT_THAT(logs.errors().front(), HasSubstr("road position out of range"));
}

// Two cases are the first index past the end: sonYol 3 in a set of three pieces and activeYolSetNo
// 2 with two sets. The others lie far outside or below zero, so both ends of the range are
// covered.
INSTANTIATE_TEST_SUITE_P(Fields, RoadIndexFromScript,
                         ::testing::Values(IndexCase{"activeYol", 99}, IndexCase{"activeYol", -1},
                                           IndexCase{"sonYol", 3}, IndexCase{"activeYolSetNo", 2},
                                           IndexCase{"activeYolSetNo", -5}),
                         [](const auto& info) {
                             return std::string(info.param.field) + (info.param.value < 0 ? "_minus" : "_") +
                                    std::to_string(std::abs(info.param.value));
                         });

}  // namespace
}  // namespace dravio::test
