#pragma once
// Timed routines on C++20 coroutines. A component starts one with startRoutine(); the
// first step runs at once, up to the first wait:
//
//     Routine CarMover::startToSkidBoth() {
//         atLaunchToSkid = true;
//         co_await WaitSeconds(Random::range(0.22f, 0.45f));
//         atLaunchToSkid = false;
//     }
//
// Waits: WaitSeconds (scaled time), WaitRealSeconds, NextFrame, EndOfFrame, or another
// Routine (which runs to its end first). Routines stop with their component or object.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace dravio {

class Component;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t frame = 0;
        std::coroutine_handle<promise_type> child{};
        std::coroutine_handle<promise_type> parent{};
        bool done = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it to its end before the awaiting one goes on.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

// Awaitables.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};

// Identifies a started routine so that it can be stopped.
using RoutineId = uint64_t;

// Runs every started routine; owned by the engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineId start(Component* owner, Routine r);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    bool isRunning(RoutineId id) const;
    size_t count() const;
    // Resumes the routines due in the frame phase (next frame, scaled and real waits).
    void runFramePhase();
    // Resumes the routines waiting for the end of the frame.
    void runEndOfFramePhase();
    void clear();

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle root;
        bool alive;
    };
    void step(RoutineId id, Routine::Handle root);
    void markDone(RoutineId id);
    void runPhase(bool endOfFrame);
    static Routine::Handle leaf(Routine::Handle root);
    bool due(Routine::Handle leaf, bool endOfFrame) const;
    void compact();

    std::vector<Entry> entries_;
    RoutineId next_ = 0;
    int running_ = 0;
};

}  // namespace dravio
