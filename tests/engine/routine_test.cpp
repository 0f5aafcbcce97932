// Timed routines resume in the frame their wait ends, in scaled or real time.
#include "engine/core/routine.hpp"
#include "engine/core/random.hpp"
#include "engine_fixture.hpp"

namespace dravio::test {
namespace {

// Leaves a frame number in resumedAt at points along its routines, so a test reads the timing from
// the vector once the frames have run. The routines use the component's own members, and they end
// when its object is deactivated or destroyed.
class Waiter : public Component {
    DRAVIO_COMPONENT(Waiter)
public:
    std::vector<int64_t> resumedAt;  // frame numbers
    Routine waitScaled(double s) {
        co_await WaitSeconds(s);
        resumedAt.push_back(Time::frameCount());
    }
    Routine waitReal(double s) {
        co_await WaitRealSeconds(s);
        resumedAt.push_back(Time::frameCount());
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The entry goes in before the wait, so frames(n) writes n entries and needs n - 1
            // further frames to write the last one.
            resumedAt.push_back(Time::frameCount());
            co_await NextFrame{};
        }
    }
    Routine inner() {
        co_await WaitSeconds(0.05);
        // The added 100 tells this entry from those of outer(): a resume in frame 3 is logged as
        // 103.
        resumedAt.push_back(100 + Time::frameCount());
    }
    Routine outer() {
        resumedAt.push_back(Time::frameCount());
        co_await inner();
        resumedAt.push_back(Time::frameCount());
    }
};

struct WaitCase {
    const char* name;
    float timeScale;
    bool real;
    double seconds;
    int64_t expectedFrame;  // -1: must not resume within 600 frames
};

class RoutineWaits : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeOnTheRightFrame) {
    const WaitCase c = GetParam();
    // After this frame the clock stands at 1/60 s and the frame count at 0, which the expected
    // frames count from. The scale is set afterwards, so this frame still passes at normal speed.
    engine->frame();  // frame 0
    Time::setTimeScale(c.timeScale);
    auto* w = world().create("w")->addComponent<Waiter>();
    w->startRoutine(c.real ? w->waitReal(c.seconds) : w->waitScaled(c.seconds));
    // The loop ends on the first resume or after 600 frames, which is 10 s of real time. At a
    // scale of 1e-8 that adds about 1e-7 s of scaled time, far short of the 0.5 s wait.
    for (int i = 0; i < 600 && w->resumedAt.empty(); ++i) engine->frame();
    if (c.expectedFrame < 0) {
        EXPECT_TRUE(w->resumedAt.empty()) << c.name;
    } else {
        // The size is asserted first because reading element 0 of an empty vector is undefined.
        ASSERT_EQ(w->resumedAt.size(), 1u) << c.name;
        EXPECT_EQ(w->resumedAt[0], c.expectedFrame) << c.name;
    }
}

// Frame n ends at real time (n + 1) / 60 with 1/60 s frames; the start is at 1/60.
INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaits,
                         ::testing::Values(WaitCase{"scaled 0.5 s", 1.f, false, 0.5, 30},
                                           WaitCase{"scaled at half speed", 0.5f, false, 0.5, 60},
                                           WaitCase{"one-frame wait", 1.f, false, 0.001, 1},
                                           WaitCase{"real while paused", 1e-8f, true, 0.5, 30},
                                           WaitCase{"scaled while paused", 1e-8f, false, 0.5, -1}),
                         [](const auto& i) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "scaled 0.5 s" becomes "scaled_0_5_s". Two names that differ only
                             // in punctuation would collide.
                             std::string n = i.param.name;
                             for (auto& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// TEST_F supplies no parameter, so GetParam() must not be called in this body.
TEST_F(RoutineWaits, NearZeroTimeScaleStillLetsTimePass) {
    engine->frame();
    Time::setTimeScale(1e-8f);
    const double before = Time::time();
    engine->runFrames(10);
    // One frame adds about 1.7e-10 s. Near 1/60 s a float has steps of about 1.9e-9 s and would
    // round that away, so the clock has to add up in double.
    EXPECT_GT(Time::time(), before);
}

TEST_F(EngineTest, FirstStepRunsAtOnceThenOnePerFrame) {
    engine->frame();
    auto* w = world().create("w")->addComponent<Waiter>();
    // startRoutine runs the body up to its first co_await before it returns, hence one entry with
    // no frame in between.
    w->startRoutine(w->frames(3));
    ASSERT_EQ(w->resumedAt.size(), 1u);
    EXPECT_EQ(w->resumedAt[0], 0);
    engine->runFrames(3);
    EXPECT_EQ(w->resumedAt, (std::vector<int64_t>{0, 1, 2}));
}

TEST_F(EngineTest, AwaitedRoutineRunsToItsEndFirst) {
    engine->frame();
    auto* w = world().create("w")->addComponent<Waiter>();
    w->startRoutine(w->outer());
    engine->runFrames(10);
    // 0.05 s after frame 0 is reached in frame 3; the outer one goes on in that same frame.
    EXPECT_EQ(w->resumedAt, (std::vector<int64_t>{0, 103, 3}));
}

// Covers both ways an object takes its routines along: a is switched off, b is destroyed. Each
// routine has already written its first entry by then. wb must not be read once the frames have
// run, because its component is gone.
TEST_F(EngineTest, RoutinesStopWithTheirObject) {
    engine->frame();
    GameObject* a = world().create("a");
    GameObject* b = world().create("b");
    auto* wa = a->addComponent<Waiter>();
    auto* wb = b->addComponent<Waiter>();
    wa->startRoutine(wa->frames(100));
    wb->startRoutine(wb->frames(100));
    a->setActive(false);
    world().destroy(b);
    engine->runFrames(5);
    EXPECT_EQ(wa->resumedAt.size(), 1u);
    // The count reaches zero although both routines had 99 steps left, so they are dropped and not
    // merely paused.
    EXPECT_EQ(world().routines().count(), 0u);
    a->setActive(true);
    engine->runFrames(2);
    EXPECT_EQ(wa->resumedAt.size(), 1u) << "a deactivated routine does not come back";
}

TEST_F(EngineTest, DisablingTheComponentKeepsItsRoutines) {
    engine->frame();
    auto* w = world().create("w")->addComponent<Waiter>();
    w->startRoutine(w->frames(5));
    w->setEnabled(false);
    engine->runFrames(3);
    // One entry comes from the start in frame 0 and three from the frames after it. Unlike
    // setActive(false) on the object, setEnabled(false) on the component does not stop the
    // routine.
    EXPECT_EQ(w->resumedAt.size(), 4u);
}

struct StepCase {
    double frameDt;
    float timeScale;
    // The length of this list also sets how many frames the test runs.
    std::vector<int> stepsPerFrame;
};

std::string stepCaseName(const ::testing::TestParamInfo<StepCase>& info) {
    // Picked by position, so the order must match the list of cases below, and a new case needs a
    // name here or the index runs past the end.
    static const char* names[] = {"TenthOfASecond", "SixtiethOfASecond", "HalfSpeed", "LongFrameCut", "Paused"};
    return names[info.index];
}

class PhysicsSteps : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsSteps, PerFrame) {
    const StepCase c = GetParam();
    makeEngine(c.frameDt);
    Time::setTimeScale(c.timeScale);
    auto* p = world().create("p")->addComponent<ProbeComponent>();
    std::vector<int> got;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        // Counting by difference shows how the remainder carries over. With 1/60 s frames the
        // first leaves 0.0167 s, too little for a 0.02 s step; the second brings it to 0.0333 s,
        // which gives one step.
        const int before = p->fixedSteps;
        engine->frame();
        got.push_back(p->fixedSteps - before);
    }
    EXPECT_EQ(got, c.stepsPerFrame);
}

// In the long-frame case three frames of 1/3 s add up to 16.67, 33.33 and 50 steps, so whole steps
// come out as 16, 17 and 17.
INSTANTIATE_TEST_SUITE_P(
    Deltas, PhysicsSteps,
    ::testing::Values(StepCase{0.1, 1.f, {5, 5, 5}},                  // exactly five 0.02 s steps
                      StepCase{1.0 / 60.0, 1.f, {0, 1, 1, 1, 1, 1}},  // 16.7 ms frames: 5 steps in 6 frames
                      StepCase{0.04, 0.5f, {1, 1, 1}},                // half speed
                      StepCase{1.0, 1.f, {16, 17, 17}},               // a long frame is cut to 1/3 s
                      StepCase{1.0 / 60.0, 1e-8f, {0, 0, 0}}),        // paused
    stepCaseName);

}  // namespace
}  // namespace dravio::test
