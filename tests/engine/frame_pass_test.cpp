// Which components the frame passes visit: every one that has not started yet, and the ones
// whose class has its own every-frame hook, in creation order, also while a pass is adding
// components to objects before and after the one it is at.
#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.hpp"

namespace dravio::test {
namespace {

void note(Component* c, const char* what) { HookLog::lines().push_back(c->gameObject().name + ":" + what); }

class StartsOnly : public Component {
    DRAVIO_COMPONENT(StartsOnly)
public:
    void onStart() override { note(this, "start"); }
};

class Ticks : public Component {
    DRAVIO_COMPONENT(Ticks)
public:
    std::function<void()> onTick;
    void onStart() override { note(this, "start"); }
    void onUpdate() override {
        note(this, "update");
        if (onTick) std::exchange(onTick, nullptr)();
    }
    void onFixedUpdate() override { note(this, "step"); }
};

// Its every-frame hooks come from its base class.
class TicksToo : public Ticks {
    DRAVIO_COMPONENT(TicksToo)
};

std::vector<std::string> frameLog(Engine& e) {
    HookLog::clear();
    e.frame();
    return HookLog::lines();
}

using Lines = std::vector<std::string>;

TEST_F(EngineTest, PassesVisitNewAndTickingComponentsInCreationOrder) {
    makeEngine(0.02);  // one physics step per frame
    GameObject* a = w().create("a");
    a->addComponent<StartsOnly>();
    GameObject* b = w().create("b");
    Ticks* bt = b->addComponent<Ticks>();
    GameObject* c = w().create("c");
    c->addComponent<StartsOnly>();
    w().create("d")->addComponent<TicksToo>();

    EXPECT_EQ(frameLog(*engine),
              (Lines{"a:start", "b:start", "c:start", "d:start", "b:step", "d:step", "b:update", "d:update"}));
    EXPECT_EQ(frameLog(*engine), (Lines{"b:step", "d:step", "b:update", "d:update"}));

    // In b's update, new ticking components on c (after b: this pass reaches it) and on a
    // (before b: it starts in the next frame); b is not visited twice.
    bt->onTick = [&] {
        c->addComponent<Ticks>();
        a->addComponent<Ticks>();
    };
    EXPECT_EQ(frameLog(*engine), (Lines{"b:step", "d:step", "b:update", "c:start", "c:update", "d:update"}));
    EXPECT_EQ(frameLog(*engine), (Lines{"a:start", "a:step", "b:step", "c:step", "d:step", "a:update", "b:update",
                                        "c:update", "d:update"}));

    c->setActive(false);
    EXPECT_EQ(frameLog(*engine), (Lines{"a:step", "b:step", "d:step", "a:update", "b:update", "d:update"}));
    c->setActive(true);
    EXPECT_EQ(frameLog(*engine),
              (Lines{"a:step", "b:step", "c:step", "d:step", "a:update", "b:update", "c:update", "d:update"}));
}

TEST_F(EngineTest, AComponentStartsOnceWhenItsObjectWakesUpAfterTheOthersDroppedOut) {
    GameObject* sleeper = w().create("sleeper");
    sleeper->setActive(false);
    sleeper->addComponent<StartsOnly>();
    w().create("awake")->addComponent<StartsOnly>();
    EXPECT_EQ(frameLog(*engine), (Lines{"awake:start"}));
    EXPECT_EQ(frameLog(*engine), Lines{});
    sleeper->setActive(true);
    EXPECT_EQ(frameLog(*engine), (Lines{"sleeper:start"}));
    EXPECT_EQ(frameLog(*engine), Lines{});
}

}  // namespace
}  // namespace dravio::test
