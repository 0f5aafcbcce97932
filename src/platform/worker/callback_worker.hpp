#pragma once
// One thread that runs a service's callbacks, each after its delay. A service uses it to answer
// from a thread of its own, as a network's client library does. Destroying the worker stops
// the thread; answers still waiting are dropped.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace dravio::platform {

class CallbackWorker {
public:
    CallbackWorker();
    ~CallbackWorker();
    CallbackWorker(const CallbackWorker&) = delete;
    CallbackWorker& operator=(const CallbackWorker&) = delete;

    // Runs `fn` on the worker after `delaySeconds` of wall-clock time; same delays keep their order.
    void post(std::function<void()> fn, double delaySeconds = 0);
    // Runs `fn` on the worker and returns once it has run (at once when called on the worker).
    void runAndWait(const std::function<void()>& fn);
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    // Callbacks waiting to run.
    size_t pending() const;

private:
    void loop();
    using Clock = std::chrono::steady_clock;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::function<void()>> tasks_;
    bool stop_ = false;
    std::thread thread_;  // last: starts after the rest is built, stops first
};

}  // namespace dravio::platform
