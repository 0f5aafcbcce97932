// Skid marks, smoke, squeal and skid drag of the player car.
#include <gtest/gtest.h>

#include "../../param_names.hpp"
#include "car_fixture.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/skid_manager.hpp"

namespace dravio::test {
namespace {

// The scene's sound manager, without sources to play through: notes each squeal asked for.
struct SkidSoundProbe {
    // Each entry is the game time at which a squeal was asked for, so the tests can count squeals
    // and also measure the gap between two of them.
    std::vector<double> skids, launches;
    // The callback keeps a pointer to this probe, so the probe has to stay alive and at the same
    // address while the sound manager can still ask for effects. Effect names other than the two
    // listed are ignored.
    void attachTo(GameObject* soundManagerObject) {
        soundManagerObject->addComponent<SoundManager>()->effects.onEffectAsked = [this](std::string_view op) {
            if (op == "playSkidAudio") skids.push_back(Time::time());
            if (op == "playLaunchSkidAudio") launches.push_back(Time::time());
        };
    }
};

class Skids : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        makeEngine(Time::kFixedDeltaTime);  // one physics step per frame
        sound = &probe;
        probe.attachTo(w().create("SoundManager"));
        car = makeCar();
        GameObject* body = &car->gameObject();
        GameObject* root = body->parent();
        // The marks and the smoke hang under the car's body and must exist before SkidManager is
        // added below. Their names carry the side as a suffix, and the mark() and smoke() helpers
        // look them up by exactly these names.
        for (const char* side : {"left", "right"}) {
            GameObject* mark = w().create(std::string("skid_") + side, body);
            mark->transform.setLocalPosition(Vec3(side[0] == 'l' ? -4.5f : 4.5f, 0.06f, -10.f));
            mark->transform.setLocalEulerAngles(Vec3(0, 90, 0));  // local x runs back along the road
            GameObject* tread = w().create("tread", mark);
            // The offset of 0.2 is half the x scale of 0.4. With a centred mesh one unit wide, one
            // end of the tread sits on the mark's pivot, so scaling the mark's x stretches it away
            // from that end only.
            tread->transform.setLocalPosition(Vec3(0.2f, 0, 0));
            tread->transform.setLocalScale(Vec3(0.4f, 1, 1.6f));
            tread->addComponent<MeshRenderer>()->mesh = "plane";
            // Marks begin switched off, so an active mark in a test means that a skid has laid it.
            mark->setActive(false);
            GameObject* smoke = w().create(std::string("particle_skid_smoke_") + side, body);
            // The object is off while the particle system is added, so playOnAwake is already
            // false when the object is switched on. Otherwise the smoke could be playing before
            // any skid.
            smoke->setActive(false);
            smoke->addComponent<ParticleSystem>()->playOnAwake = false;
            smoke->setActive(true);
        }
        skid = root->addComponent<SkidManager>();
        engine->frame();
        car->setEnabled(false);  // the test sets the car's speed and skid flags itself
        GameStateManager::gameState = GameState::RUNNING;
    }
    // Writes all the skid inputs at once, so no flag from an earlier call lingers. With the
    // CarMover disabled, the values stay in force over the following frames until a test changes
    // them.
    void hold(float speed, bool brake, bool left, bool right, bool launch) {
        car->setSpeed(speed);
        car->brakeToSkid = brake;
        car->leftToSkid = left;
        car->rightToSkid = right;
        car->atLaunchToSkid = launch;
    }
    // Searches the whole world by name instead of going through the body, because a mark left on
    // the road no longer moves with the car. The search also has to return marks that are switched
    // off, since the tests read activeSelf() on them.
    GameObject* mark(const char* side) { return w().find(std::string("skid_") + side); }
    ParticleSystem* smoke(const char* side) {
        return w().find(std::string("particle_skid_smoke_") + side)->getComponent<ParticleSystem>();
    }
    // The x scale of the mark serves as its length. It is 1 before any skid, and SkidManager makes
    // it grow.
    float length(const char* side) { return mark(side)->transform.localScale().x; }

    SkidSoundProbe probe;
    SkidSoundProbe* sound = nullptr;
    CarMover* car = nullptr;
    SkidManager* skid = nullptr;
};

// The cases fill this by position: the speed and the four skid flags go in, and the last two
// fields say which marks, and with them which smoke, must appear.
struct SkidCase {
    const char* name;
    float speed;
    bool brake, left, right, launch;
    bool leftMark, rightMark;
};
class SkidStart : public Skids, public ::testing::WithParamInterface<SkidCase> {};

TEST_P(SkidStart, MarksSmokeAndSqueal) {
    const SkidCase c = GetParam();
    hold(c.speed, c.brake, c.left, c.right, c.launch);
    engine->frame();
    const bool any = c.leftMark || c.rightMark;
    EXPECT_EQ(skid->isSkidding(), any);
    EXPECT_EQ(mark("left")->activeSelf(), c.leftMark);
    EXPECT_EQ(mark("right")->activeSelf(), c.rightMark);
    // One frame is one physics step of 0.02 s, and a mark grows by 8.1 times the distance speed *
    // 0.02. At speed 81 that is 1 + 1.62 * 8.1 = 14.122, counted from the resting length of 1.
    const float grown = 1.f + c.speed * 0.02f * 8.1f;
    EXPECT_FLOAT_EQ(length("left"), c.leftMark ? grown : 1.f);
    EXPECT_FLOAT_EQ(length("right"), c.rightMark ? grown : 1.f);
    EXPECT_EQ(smoke("left")->isPlaying(), c.leftMark);
    EXPECT_EQ(smoke("right")->isPlaying(), c.rightMark);
    // A skid asks for exactly one squeal in its first frame, whichever kind it is, even when both
    // marks appear.
    EXPECT_EQ(sound->skids.size() + sound->launches.size(), any ? 1u : 0u);
    EXPECT_EQ(sound->launches.size(), c.launch ? 1u : 0u) << "the burn-out has its own squeal";
}

// The cases sit in pairs on both sides of each limit: braking skids above 80, full lock above 100.
// Full lock marks only the side it is steered to, and the launch case at speed 30 shows that
// neither limit applies to a burn-out.
INSTANTIATE_TEST_SUITE_P(Cases, SkidStart,
                         ::testing::Values(SkidCase{"brakeAt80", 80, true, false, false, false, false, false},
                                           SkidCase{"brakeAt81", 81, true, false, false, false, true, true},
                                           SkidCase{"fullLockAt100", 100, false, true, false, false, false, false},
                                           SkidCase{"fullLockLeftAt101", 101, false, true, false, false, true, false},
                                           SkidCase{"fullLockRightAt101", 101, false, false, true, false, false, true},
                                           SkidCase{"launchBurnOut", 30, false, false, false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 150 with the brake on, the car is well past the braking limit, so only the game state can
// hold the skid back. The unchanged speed shows that skid drag is held back as well.
TEST_F(Skids, NothingHappensUnlessTheRunIsOn) {
    GameStateManager::gameState = GameState::STARTING;
    hold(150, true, false, false, false);
    engine->runFrames(10);
    EXPECT_FALSE(skid->isSkidding());
    EXPECT_FLOAT_EQ(car->getSpeed(), 150.f);
    EXPECT_TRUE(sound->skids.empty());
}

struct DragCase {
    float speed, lossPerSecond;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << "speed " << c.speed; }
class SkidDrag : public Skids, public ::testing::WithParamInterface<DragCase> {};

// The CarMover is disabled in the fixture, so a loss of speed here comes from the skid and not
// from the car's own braking. The two upper cases lose 8 percent of their starting speed in the
// second (150 * 0.08 = 12, 250 * 0.08 = 20), while 110 does skid but loses nothing.
TEST_P(SkidDrag, CostsSpeedAboveOneTwenty) {
    const DragCase c = GetParam();
    car->setSpeed(c.speed);
    car->brakeToSkid = true;
    engine->runFor(1.0);
    EXPECT_NEAR(c.speed - car->getSpeed(), c.lossPerSecond, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SkidDrag, ::testing::Values(DragCase{110, 0}, DragCase{150, 12}, DragCase{250, 20}),
                         PrintedName());

TEST_F(Skids, SquealsNeverComeLessThanHalfASecondApart) {
    hold(180, true, false, false, false);
    for (int i = 0; i < 200; ++i) {
        // The brake is off in steps 0, 37, 74 and so on, which breaks the skid six times in the 4
        // seconds.
        car->brakeToSkid = i % 37 != 0;  // the odd step off the brake does not reset the timer
        engine->frame();
    }
    // Without this check, the loop below would pass with no squeals to compare.
    ASSERT_GT(sound->skids.size(), 2u);
    for (size_t i = 1; i < sound->skids.size(); ++i)
        EXPECT_GE(sound->skids[i] - sound->skids[i - 1], 0.5 - 1e-6) << "squeal " << i;
}

TEST_F(Skids, MarksStayOnTheRoadAndTheNextSkidStartsFreshUnderTheCar) {
    hold(150, true, false, false, false);
    engine->runFrames(25);
    // Position and length are noted while the skid is still on, so the later checks show that
    // ending it neither moves nor resizes the mark.
    const Vec3 laid = mark("left")->transform.position();
    const float laidLength = length("left");
    EXPECT_GT(laidLength, 10.f);

    hold(150, false, false, false, false);  // off the brake: the skid ends
    engine->frame();
    EXPECT_FALSE(skid->isSkidding());
    EXPECT_FALSE(smoke("left")->emitting());
    // A mark still attached to the body would be carried 400 units along with it, and the exact
    // position check below would fail.
    car->transform().translate(Vec3(0, 0, 400));  // the car drives on
    engine->runFrames(5);
    EXPECT_EQ(mark("left")->transform.position(), laid) << "left behind on the road";
    EXPECT_FLOAT_EQ(length("left"), laidLength);

    hold(150, true, false, false, false);
    engine->frame();
    // The same mark object is used again: it goes back under the car at its old place, 10 units
    // behind, and restarts at 1 + 150 * 0.02 * 8.1 = 25.3 instead of adding to the old length.
    EXPECT_EQ(mark("left")->transform.parent(), &car->transform());
    EXPECT_NEAR(mark("left")->transform.localPosition().z, -10.f, 1e-4f);
    EXPECT_FLOAT_EQ(length("left"), 1.f + 150 * 0.02f * 8.1f) << "a fresh mark";
}

TEST_F(Skids, SideSkidsDieOutOnceTheSmokeTimerRuns) {
    hold(150, false, true, false, false);
    int growing = 0;
    float last = length("left");
    for (int i = 0; i < 40; ++i) {  // 0.8 s of full lock
        engine->frame();
        if (length("left") > last) ++growing;
        last = length("left");
    }
    // Half a second at 0.02 s per step is 25 growing frames, with one frame of slack for where the
    // timer runs out. The steering flag is still held at the end, so the skid has ended by itself.
    EXPECT_NEAR(growing, 25, 1) << "the mark grows for the first half second only";
    EXPECT_FALSE(skid->isSkidding());
}

}  // namespace
}  // namespace dravio::test
