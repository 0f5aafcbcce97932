/*
 * Exercises SingletonComponent through two small component types in a running engine. Instance()
 * is the single way in: it returns the live component, takes one already placed in the scene, or
 * makes an object named after the type. Destroying the object and running a frame clears the
 * instance, and the next call builds a fresh one.
 */
#include "game/services/singleton_component.hpp"

#include <gtest/gtest.h>

#include "../../engine/engine_fixture.hpp"

namespace dravio::test {
namespace {

class LoneService : public SingletonComponent<LoneService> {
    DRAVIO_COMPONENT(LoneService)
};

class OtherService : public SingletonComponent<OtherService> {
    DRAVIO_COMPONENT(OtherService)
};

// Objects already marked destroyed are skipped, so one still held in the world's list does not
// distort the count.
size_t objectsNamed(World& w, const std::string& name) {
    size_t n = 0;
    for (auto& o : w.objects())
        if (!o->destroyed() && o->name == name) ++n;
    return n;
}

class SingletonComponentTest : public EngineTest {};

TEST_F(SingletonComponentTest, CreatesExactlyOneObjectNamedAfterTheTypeAndKeepsReturningIt) {
    ASSERT_TRUE(LoneService::IsDestroyed());
    const size_t before = w().objectCount();
    LoneService* first = LoneService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(LoneService::IsDestroyed());
    EXPECT_EQ(first->gameObject().name, "LoneService");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LoneService::Instance(), first);
    engine->runFrames(2);
    EXPECT_EQ(LoneService::Instance(), first);
    EXPECT_EQ(w().objectCount(), before + 1);
    EXPECT_EQ(objectsNamed(w(), "LoneService"), 1u);
    // Each type keeps its own instance.
    OtherService* other = OtherService::Instance();
    EXPECT_EQ(other->gameObject().name, "OtherService");
    EXPECT_EQ(LoneService::Instance(), first);
}

TEST_F(SingletonComponentTest, FindsTheOnePlacedInTheSceneInsteadOfMakingAnother) {
    GameObject* placed = w().create("services");
    auto* mine = placed->addComponent<LoneService>();
    EXPECT_EQ(LoneService::Instance(), mine);
    // An instance made on demand would sit on an object called "LoneService", so zero shows that
    // the component on "services" was taken.
    EXPECT_EQ(objectsNamed(w(), "LoneService"), 0u);
}

TEST_F(SingletonComponentTest, ADestroyedInstanceIsReplacedByANewOne) {
    LoneService* first = LoneService::Instance();
    w().destroy(&first->gameObject());
    // The frame lets the destruction go through before IsDestroyed() is asked.
    engine->runFrames(1);
    EXPECT_TRUE(LoneService::IsDestroyed());
    LoneService* second = LoneService::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->gameObject().destroyed());
    EXPECT_EQ(objectsNamed(w(), "LoneService"), 1u);
}

}  // namespace
}  // namespace dravio::test
