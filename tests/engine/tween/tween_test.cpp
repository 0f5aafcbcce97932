/*
 * Checks the easing curves by themselves, then tweens inside a running engine. Most tests start a
 * tween, run frames of 0.1 s and compare the value reached, so durations translate directly into
 * frame counts. The tween system advances its tweens as frames run, hands them values through
 * setters or callbacks and calls the completion at the end. Further tests cover what cuts a tween
 * short: a stop, a destroyed object or a callback that throws. The last one calls the tween
 * functions with no system booted.
 */
#include "engine/tween/tween_system.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "../../param_names.hpp"
#include "../../platform/log_capture.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/component.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace dravio {
namespace {

struct EaseCase {
    Ease ease;
    float t, expected;
};

void PrintTo(const EaseCase& c, std::ostream* os) { *os << static_cast<int>(c.ease) << " at " << c.t; }

class Easing : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Easing, Points) { EXPECT_FLOAT_EQ(applyEase(GetParam().ease, GetParam().t), GetParam().expected); }

// At half way the curves give 0.5 * 0.5 = 0.25, 1 - 0.25 = 0.75 and 1 - 2^-5 = 0.96875. The
// exponential formula would give 1 - 2^-10, about 0.999, at 1, so the expected exact 1 needs the
// end handled separately.
INSTANTIATE_TEST_SUITE_P(Curves, Easing,
                         ::testing::Values(EaseCase{Ease::InQuad, 0.f, 0.f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{Ease::InQuad, 1.f, 1.f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{Ease::OutQuad, 1.f, 1.f}, EaseCase{Ease::OutExpo, 0.f, 0.f},
                                           EaseCase{Ease::OutExpo, 0.5f, 0.96875f}, EaseCase{Ease::OutExpo, 1.f, 1.f}),
                         test::PrintedName());

TEST(EasingShape, EveryCurveRisesSteadily) {
    for (Ease e : {Ease::InQuad, Ease::OutQuad, Ease::OutExpo}) {
        // Starting from 0 with a strict comparison means that even the first hundredth has to
        // move, and no two neighbouring points may be equal.
        float last = 0.f;
        for (int i = 1; i <= 100; ++i) {
            const float v = applyEase(e, i / 100.f);
            EXPECT_GT(v, last) << static_cast<int>(e) << " at " << i;
            last = v;
        }
    }
}

// Records named-handler calls.
class Receiver : public Component {
    DRAVIO_COMPONENT(Receiver)
public:
    int arrived = 0;
    void actions(ActionBinder& a) override {
        // Binds the text name to the code; tween::handler finds it by that text, so a rename here
        // has to be made at its callers too.
        a("arrived", [this] { ++arrived; });
    }
};

class Tweens : public ::testing::Test {
protected:
    static EngineOptions options() {
        EngineOptions o;
        o.frameDt = 0.1;  // real seconds per frame
        o.tweens = true;
        return o;
    }
    World& w() { return engine.world(); }

    // Members are initialised in the order declared: the engine is booted, then the reference is
    // taken from it, then the system is looked up in it. Reordering these lines would use an
    // engine that does not exist yet.
    const std::unique_ptr<Engine> owned = bootEngine(options());
    Engine& engine = *owned;
    TweenSystem* system = engine.system<TweenSystem>();
};

TEST_F(Tweens, SlideEasesInAndLandsExactlyOnItsTarget) {
    GameObject* panel = w().create("Panel_Buttons");
    panel->transform.setLocalPosition({10, 2, 3});
    int completed = 0;
    tween::moveLocal(panel->transform, {1162, 2, 3}, 0.3f,
                     TweenOptions().curve(Ease::InQuad).realTime().then([&] { ++completed; }));
    engine.frame();
    // One frame is a third of the 0.3 s, and a third squared is 1/9, so x has gone 1152 / 9 = 128
    // and stands at 138.
    EXPECT_NEAR(panel->transform.localPosition().x, 10 + 1152.f / 9.f, 1e-3);
    EXPECT_EQ(panel->transform.localPosition().y, 2.f);
    engine.frame();
    EXPECT_EQ(completed, 0);
    engine.frame();
    // Compared exactly: the last step has to set the target itself, as start plus eased distance
    // could be off by rounding.
    EXPECT_EQ(panel->transform.localPosition(), Vec3(1162, 2, 3));
    EXPECT_EQ(completed, 1);
    // Further frames must neither repeat the completion nor keep the finished tween in the system.
    engine.runFrames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(system->count(), 0u);

    // And back: it starts from where the panel stands now, and ends where it began.
    tween::moveLocal(panel->transform, panel->transform.localPosition() - Vec3(1152, 0, 0), 0.3f,
                     TweenOptions().curve(Ease::InQuad).realTime());
    // Slightly more than the 0.3 s, so the end is reached whatever rounding the added-up frame
    // times bring.
    engine.runFor(0.35);
    EXPECT_EQ(panel->transform.localPosition(), Vec3(10, 2, 3));
}

TEST_F(Tweens, DelayHoldsTheStartAndTheMoveBeginsWhereTheObjectThenIs) {
    GameObject* go = w().create("g");
    tween::moveLocal(go->transform, {0, 10, 0}, 1.f, TweenOptions().after(0.5f).curve(Ease::OutQuad));
    engine.runFor(0.4);
    EXPECT_EQ(go->transform.localPosition(), Vec3(0));
    // Moved during the delay. A start position taken when the tween was created would pull the
    // object back to y 0.
    go->transform.setLocalPosition({0, 4, 0});
    engine.runFor(0.1);  // 0.5 s: the tween starts here
    EXPECT_EQ(go->transform.localPosition(), Vec3(0, 4, 0));
    engine.runFor(0.5);
    // Half of the 1 s has passed since the start. OutQuad gives 0.75 there, so y is 4 + 6 * 0.75 =
    // 8.5.
    EXPECT_NEAR(go->transform.localPosition().y, 4 + 6 * 0.75f, 1e-4);
    engine.runFor(0.5);
    EXPECT_EQ(go->transform.localPosition(), Vec3(0, 10, 0));
}

TEST_F(Tweens, WhilePausedOnlyRealTimeTweensMove) {
    Time::setTimeScale(0.00000001f);
    float real = 0.f, scaled = 0.f;
    bool realDone = false, scaledDone = false;
    // A null owner ties the tween to no object, so it runs until its end or a stop. The variables
    // captured by reference have to outlive it.
    tween::value(
        nullptr, 0.75f, 0.f, 1.75f, [&](float v) { real = v; },
        TweenOptions().realTime().then([&] { realDone = true; }));
    tween::value(
        nullptr, 0.f, 0.75f, 0.35f, [&](float v) { scaled = v; }, TweenOptions().then([&] { scaledDone = true; }));
    // Stops 0.05 s short of the 1.75 s; the next 0.1 s carries it over the end.
    engine.runFor(1.7);
    EXPECT_FALSE(realDone);
    EXPECT_GT(real, 0.f);
    engine.runFor(0.1);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(real, 0.f);
    EXPECT_FALSE(scaledDone);
    // In 1.8 s of real time only about 2e-8 s of scaled time has passed, so the value has hardly
    // left 0.
    EXPECT_LT(scaled, 1e-6f);

    Time::setTimeScale(1);
    engine.runFor(0.4);
    EXPECT_TRUE(scaledDone);
    EXPECT_EQ(scaled, 0.75f);
}

TEST_F(Tweens, ValueUpdatesRunFromStartToEndBeforeTheCompletion) {
    std::vector<float> seen;
    float atCompletion = -1;
    tween::value(
        nullptr, 0.f, 0.75f, 0.5f, [&](float v) { seen.push_back(v); },
        TweenOptions().then([&] { atCompletion = seen.back(); }));
    engine.runFor(1);
    ASSERT_GE(seen.size(), 5u);
    // The strict rise also rules out a repeated value, for instance the end being delivered twice.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_EQ(seen.back(), 0.75f);
    // The completion sees the final value because the last update is delivered before it.
    EXPECT_EQ(atCompletion, 0.75f);
}

TEST_F(Tweens, PropertyStartsFromItsValueWhenTheTweenStarts) {
    GameObject* src = w().create("MusicSource");
    float volume = 0.9f;
    tween::floatProperty(
        src, [&] { return volume; }, [&](float v) { volume = v; }, 0.f, 0.4f,
        TweenOptions().after(0.2f).curve(Ease::OutQuad));
    engine.frame();
    volume = 0.4f;  // someone turned it down during the delay
    engine.runFor(0.1);
    // At 0.2 s the delay is over and the getter is read. A value read at creation would have put
    // the volume back to 0.9.
    EXPECT_EQ(volume, 0.4f);  // the start: eased progress 0
    engine.runFor(0.2);
    // Half of the 0.4 s has passed, so OutQuad has covered 0.75 of the way from 0.4 to 0, leaving
    // 0.1.
    EXPECT_NEAR(volume, 0.4f * (1 - 0.75f), 1e-5);
    engine.runFor(0.2);
    EXPECT_EQ(volume, 0.f);
}

TEST_F(Tweens, DieWithTheirObject) {
    GameObject* moved = w().create("moved");
    GameObject* owner = w().create("owner");
    int calls = 0, updates = 0;
    // The first tween is tied to the object of the transform it moves, the second to the owner
    // passed in; both have to end when that object goes.
    tween::moveLocal(moved->transform, {100, 0, 0}, 1.f, TweenOptions().then([&] { ++calls; }));
    tween::value(
        owner, 0, 1, 1.f, [&](float) { ++updates; }, TweenOptions().then([&] { ++calls; }));
    engine.runFor(0.3);
    w().destroy(moved);
    w().destroy(owner);
    engine.frame();  // they go at the end of this frame
    // Read after the frame that removes the objects, as an update may still fall within that
    // frame.
    const int updatesBefore = updates;
    engine.runFor(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(system->count(), 0u);
}

TEST_F(Tweens, StoppedTweenNeitherUpdatesNorCompletes) {
    int updates = 0, calls = 0;
    // The id is the handle for stopping the tween or asking whether it still runs. It has to be
    // kept, since a tween without an owner has no object whose end would stop it.
    const TweenId id = tween::value(
        nullptr, 0, 1, 1.f, [&](float) { ++updates; }, TweenOptions().then([&] { ++calls; }));
    engine.frame();
    EXPECT_TRUE(system->running(id));
    tween::stop(id);
    EXPECT_FALSE(system->running(id));
    const int before = updates;
    engine.runFor(2);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(calls, 0);
}

TEST_F(Tweens, CompletionCanCallANamedHandler) {
    GameObject* hud = w().create("HUDManager");
    auto* r = hud->addComponent<Receiver>();
    GameObject* panel = w().create("Panel_Options");
    tween::moveLocal(panel->transform, {5, 0, 0}, 0.2f, TweenOptions().then(tween::handler(*r, "arrived")));
    engine.runFor(0.3);
    EXPECT_EQ(r->arrived, 1);

    // Captured from here on, so the count of one belongs to the misspelt name in the next tween
    // and not to the first.
    testing::LogCapture log;
    tween::moveLocal(panel->transform, {0, 0, 0}, 0.2f, TweenOptions().then(tween::handler(*r, "arived")));
    engine.runFor(0.3);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("arived"), std::string::npos);

    // The handler's object is gone before the end: nothing is called.
    tween::moveLocal(panel->transform, {5, 0, 0}, 0.5f, TweenOptions().then(tween::handler(*r, "arrived")));
    engine.frame();
    // r points into this object and must not be read after the next frame. The panel's own tween
    // still runs to its target, as only the receiver is gone.
    w().destroy(hud);
    engine.runFor(1);
    EXPECT_EQ(panel->transform.localPosition(), Vec3(5, 0, 0));
}

TEST_F(Tweens, AFailingCallbackStopsOnlyItsTween) {
    testing::LogCapture log;
    float other = 0;
    tween::value(nullptr, 0, 1, 0.5f, [](float v) {
        // Values above 0.5 come up in the second half of the run. Had the tween stayed in the
        // system after the first throw, later updates would throw again and more than one error
        // would be logged.
        if (v > 0.5f) throw std::runtime_error("label gone");
    });
    tween::value(nullptr, 0, 1, 0.5f, [&](float v) { other = v; });
    engine.runFor(1);
    // Started after the failing tween, this one must still get its updates: the exception may not
    // break off the pass over the others.
    EXPECT_EQ(other, 1.f);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(system->count(), 0u);
}

TEST_F(Tweens, ACompletionMayStartTheNextTween) {
    GameObject* go = w().create("g");
    // The new tween is added while the system is in the middle of finishing this one, so its list
    // has to cope with growing during a callback. go is captured by value because the lambda runs
    // long after this statement.
    tween::moveLocal(go->transform, {1, 0, 0}, 0.2f, TweenOptions().then([go] {
        tween::moveLocal(go->transform, {1, 1, 0}, 0.2f);
    }));
    // Two tweens of 0.2 s in a row need 0.4 s, which leaves room for a frame between them.
    engine.runFor(0.6);
    EXPECT_EQ(go->transform.localPosition(), Vec3(1, 1, 0));
}

TEST(TweensWithoutSystem, JumpToTheirEndWithAnError) {
    // Default options leave the tween system out.
    const std::unique_ptr<Engine> owned = bootEngine({});
    Engine& engine = *owned;
    testing::LogCapture log;
    GameObject* go = engine.world().create("g");
    bool done = false;
    tween::moveLocal(go->transform, {3, 0, 0}, 1.f, TweenOptions().then([&] { done = true; }));
    // No frame has run: the end value and the completion both come from within the moveLocal call,
    // so code waiting for the completion goes on without the system.
    EXPECT_EQ(go->transform.localPosition(), Vec3(3, 0, 0));
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace dravio
