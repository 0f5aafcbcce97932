/*
 * Drives coroutines by polling. Each awaitable notes in the promise what it waits for, and control
 * falls back to step(), which resumes the routine once due() agrees. A routine that awaits another
 * forms a parent and child chain; the scheduler holds the root handle and works on the innermost
 * unfinished one. Stopping or finishing clears an entry's alive flag, and compact() frees the
 * frames when no step is in progress.
 */
#include "engine/core/routine.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace dravio {

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error("a timed routine failed: {}", e.what());
    } catch (...) {
        log::error("a timed routine failed");
    }
    // The coroutine still goes on to its final suspend point, so step() sees it as done and its
    // parent continues as after a normal end.
    done = true;
}

void Routine::await_suspend(Handle parent) noexcept {
    // The child is owned by the awaiting frame through this Routine object, which lives in
    // the parent's coroutine frame until the await ends.
    parent.promise().wait = WaitKind::Child;
    // These links let leaf() walk down to the child and step() climb back to the parent.
    parent.promise().child = h_;
    h_.promise().parent = parent;
    h_.promise().wait = WaitKind::None;
}

void WaitSeconds::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::ScaledSeconds;
    h.promise().until = Time::time() + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::RealSeconds;
    h.promise().until = Time::realtimeSinceStartup() + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().frame = Time::frameCount();
}
void EndOfFrame::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::EndOfFrame;
    h.promise().frame = Time::frameCount();
}

RoutineScheduler::~RoutineScheduler() { clear(); }

Routine::Handle RoutineScheduler::leaf(Routine::Handle h) {
    while (h.promise().wait == WaitKind::Child && h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

// Resumes the innermost routine, and its parents as their children finish, until one waits.
void RoutineScheduler::step(RoutineId id, Routine::Handle root) {
    // id and root come by value because the resumed code may start another routine, and that
    // push_back can move the entries.
    Routine::Handle h = leaf(root);
    for (;;) {
        h.promise().wait = WaitKind::None;
        h.resume();
        // The frame is still there to return to after a stop, since running_ holds compact() back
        // until the step is over.
        if (!isRunning(id)) return;  // stopped from inside
        if (!h.done()) {
            if (h.promise().wait == WaitKind::Child) {
                h = leaf(h);  // a child was started: its first step runs at once
                continue;
            }
            return;
        }
        Routine::Handle parent = h.promise().parent;
        if (!parent) {
            markDone(id);
            return;
        }
        h = parent;  // the child's end resumes its parent in the same step
    }
}

void RoutineScheduler::markDone(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.alive = false;
}

RoutineId RoutineScheduler::start(Component* owner, Routine r) {
    if (!r.valid()) return 0;
    // Ids count up from 1, which leaves 0 to mean that nothing was started.
    const RoutineId id = ++next_;
    const Routine::Handle root = r.release();
    entries_.push_back(Entry{id, owner, root, true});
    ++running_;
    // The routine may finish within this first step; its entry is then dropped below and the
    // returned id already reads as not running.
    step(id, root);
    --running_;
    compact();
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.alive = false;
    if (running_ == 0) compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.alive = false;
    if (running_ == 0) compact();
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return e.alive;
    return false;
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e.alive; }));
}

bool RoutineScheduler::due(Routine::Handle h, bool endOfFrame) const {
    const auto& p = h.promise();
    switch (p.wait) {
        case WaitKind::NextFrame: return !endOfFrame && Time::frameCount() > p.frame;
        // The tolerance keeps rounding in the summed times from delaying a wait by a whole frame.
        case WaitKind::ScaledSeconds: return !endOfFrame && Time::time() + 1e-9 >= p.until;
        case WaitKind::RealSeconds: return !endOfFrame && Time::realtimeSinceStartup() + 1e-9 >= p.until;
        // Unlike NextFrame, this accepts the frame in which the wait began.
        case WaitKind::EndOfFrame: return endOfFrame && Time::frameCount() >= p.frame;
        case WaitKind::None: return !endOfFrame;
        case WaitKind::Child: return false;
    }
    return false;
}

void RoutineScheduler::runPhase(bool endOfFrame) {
    ++running_;
    // Routines started during this phase wait for the next one.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!entries_[i].alive) continue;
        if (!due(leaf(entries_[i].root), endOfFrame)) continue;
        // Entries are reached by index, not by reference, as a step may grow the vector.
        step(entries_[i].id, entries_[i].root);
    }
    --running_;
    compact();
}

void RoutineScheduler::runFramePhase() { runPhase(false); }
void RoutineScheduler::runEndOfFramePhase() { runPhase(true); }

void RoutineScheduler::compact() {
    if (running_ != 0) return;
    for (auto& e : entries_)
        if (!e.alive && e.root) {
            e.root.destroy();  // destroys the whole chain: children live in the parents' frames
            e.root = {};
        }
    std::erase_if(entries_, [](auto& e) { return !e.root; });
}

void RoutineScheduler::clear() {
    for (auto& e : entries_) e.alive = false;
    // compact() does nothing while running_ is above zero, so the count is reset to force the
    // frames to be freed.
    running_ = 0;
    compact();
}

}  // namespace dravio
