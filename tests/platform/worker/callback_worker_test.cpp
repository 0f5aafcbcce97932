// The worker thread the ads services answer from: answers run on it, in the order of their
// delays, and the ones still waiting when it stops are dropped, not run against a dead service.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/worker/callback_worker.hpp"

namespace dravio::platform {
namespace {

TEST(CallbackWorker, RunsOnItsOwnThreadInTheOrderOfTheDelays) {
    std::mutex m;
    std::vector<int> order;
    std::thread::id ranOn;
    {
        CallbackWorker w;
        auto record = [&](int n) {
            return [&, n] {
                std::lock_guard l(m);
                order.push_back(n);
                ranOn = std::this_thread::get_id();
            };
        };
        w.post(record(3), 0.06);
        w.post(record(1), 0);
        w.post(record(2), 0);
        w.post(record(4), 0.06);
        w.runAndWait([] {});
        while (w.pending() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        w.runAndWait([] {});
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(CallbackWorker, RunAndWaitReturnsAfterTheCallHasRunOnTheWorker) {
    CallbackWorker w;
    bool onWorker = false, ran = false;
    w.runAndWait([&] {
        onWorker = w.onWorkerThread();
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onWorker);
    // From the worker itself it runs at once instead of waiting for itself.
    bool nested = false;
    w.runAndWait([&] { w.runAndWait([&] { nested = true; }); });
    EXPECT_TRUE(nested);
}

TEST(CallbackWorker, StoppingDropsTheAnswersStillWaiting) {
    auto ran = std::make_shared<std::atomic<int>>(0);
    {
        CallbackWorker w;
        w.post([ran] { ++*ran; }, 30.0);
        EXPECT_EQ(w.pending(), 1u);
    }  // returns at once, not after 30 s
    EXPECT_EQ(ran->load(), 0);
}

}  // namespace
}  // namespace dravio::platform
