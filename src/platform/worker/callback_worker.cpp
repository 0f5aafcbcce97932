/*
 * Runs posted functions one at a time on one thread, earliest due time first. `post` files them
 * under `mutex_` and wakes `loop`, which sleeps until the next is due.
 */
#include "platform/worker/callback_worker.hpp"

#include <future>

namespace dravio::platform {

CallbackWorker::CallbackWorker() : thread_([this] { loop(); }) {}

CallbackWorker::~CallbackWorker() {
    {
        // Set under the mutex, so the loop cannot miss it between testing `stop_` and starting to
        // wait.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CallbackWorker::post(std::function<void()> fn, double delaySeconds) {
    const auto at = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
    {
        std::lock_guard lock(mutex_);
        tasks_.emplace(at, std::move(fn));  // a multimap keeps equal keys in insertion order
    }
    wake_.notify_all();
}

void CallbackWorker::runAndWait(const std::function<void()>& fn) {
    // Waiting here would block the very thread that has to run `fn`.
    if (onWorkerThread()) {
        fn();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    post([&fn, &done] {
        fn();
        done.set_value();
    });
    finished.wait();
}

size_t CallbackWorker::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void CallbackWorker::loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = tasks_.begin();
        if (first->first > Clock::now()) {
            // A new post or the stop also ends this wait, so the loop looks again for the earliest
            // task.
            wake_.wait_until(lock, first->first);
            continue;
        }
        // Taken out and run unlocked, so a callback may itself call post or pending.
        auto fn = std::move(first->second);
        tasks_.erase(first);
        lock.unlock();
        fn();
        lock.lock();
    }
}

}  // namespace dravio::platform
