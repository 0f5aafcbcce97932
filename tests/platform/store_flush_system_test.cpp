/*
 * Checks when StoreFlushSystem saves the global store: some time after a change, at once when the
 * app is paused or quits, and not at all when nothing changed. The fixture puts a counting store
 * in place of the current one and steps an engine by hand; the tests compare the number of saves
 * before and after the delay should have passed.
 */
#include "platform/store/store_flush_system.hpp"

#include <gtest/gtest.h>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/time.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::platform {
namespace {

// Counts the writes to disk the flush system asks for.
class CountingStore final : public MemoryKeyValueStore {
public:
    // A failed attempt is counted too. It skips the base save, so the changes stay unsaved, and
    // failNext clears itself so that the following attempt succeeds.
    bool save() override {
        ++saves;
        if (failNext) {
            failNext = false;
            return false;
        }
        return MemoryKeyValueStore::save();
    }
    int saves = 0;
    bool failNext = false;
};

class StoreFlush : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = std::make_unique<CountingStore>();
        // Ownership moves to setStore on the next line; this raw pointer is good only until
        // TearDown puts the previous store back.
        counting = s.get();
        previous = setStore(std::move(s));
        engine.install<StoreFlushSystem>(SystemOrder::kStoreFlush);
    }
    void TearDown() override { setStore(std::move(previous)); }

    static EngineOptions options() {
        EngineOptions o;
        o.frameDt = 0.1;
        return o;
    }
    // Must be declared before the reference below, since members are initialised in declaration
    // order.
    const std::unique_ptr<Engine> owned = bootEngine(options());
    Engine& engine = *owned;
    CountingStore* counting = nullptr;
    std::unique_ptr<KeyValueStore> previous;
};

TEST_F(StoreFlush, WritesACoupleOfRealSecondsAfterAChangeEvenWhilePaused) {
    engine.runFor(5);
    EXPECT_EQ(counting->saves, 0) << "nothing to write";

    // At this scale 2.1 real seconds advance game time by about 0.00000002, so a delay measured in
    // game time would not run out.
    Time::setTimeScale(0.00000001f);
    store().setInt("coins", 10);
    engine.runFor(1.5);
    EXPECT_EQ(counting->saves, 0);
    EXPECT_TRUE(store().hasUnsavedChanges());
    engine.runFor(0.6);
    EXPECT_EQ(counting->saves, 1);
    EXPECT_FALSE(store().hasUnsavedChanges());
    engine.runFor(5);
    EXPECT_EQ(counting->saves, 1) << "no writes while nothing changes";
    Time::setTimeScale(1);
}

TEST_F(StoreFlush, AFailedWriteIsRetriedAfterAnotherDelay) {
    counting->failNext = true;
    store().setInt("coins", 10);
    engine.runFor(2.05);
    EXPECT_EQ(counting->saves, 1);
    EXPECT_TRUE(store().hasUnsavedChanges());
    // The run is now 3.05 seconds past the change and the retry comes before 4.15, so the failed
    // attempt started a new full delay.
    engine.runFor(1);
    EXPECT_EQ(counting->saves, 1) << "not retried every frame";
    engine.runFor(1.1);
    EXPECT_EQ(counting->saves, 2);
    EXPECT_FALSE(store().hasUnsavedChanges());
}

TEST_F(StoreFlush, WritesAtOnceWhenTheAppGoesToTheBackgroundOrQuits) {
    store().setInt("coins", 10);
    // One frame is 0.1 seconds, far short of the delay, so the save counted next comes from the
    // pause itself.
    engine.frame();
    engine.setAppPaused(true);
    EXPECT_EQ(counting->saves, 1);
    engine.setAppPaused(false);
    EXPECT_EQ(counting->saves, 1);

    store().setInt("coins", 11);
    engine.frame();
    engine.requestQuit();
    engine.frame();
    EXPECT_EQ(counting->saves, 2);
    EXPECT_FALSE(store().hasUnsavedChanges());
}

}  // namespace
}  // namespace dravio::platform
