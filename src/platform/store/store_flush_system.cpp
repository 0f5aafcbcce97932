/*
 * Decides at each frame end whether the store's changes have waited long enough to be saved, and
 * saves without that wait on quit or pause. unsavedSince_ carries the start of the wait between
 * frames.
 */
#include "platform/store/store_flush_system.hpp"

#include <memory>

#include "engine/core/time.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::platform {

void StoreFlushSystem::frameEnd() {
    if (!hasStore()) return;
    KeyValueStore& s = store();
    if (!s.hasUnsavedChanges()) {
        unsavedSince_ = -1;
        return;
    }
    if (Engine::exists() && Engine::get().quitRequested()) {
        flushNow();
        return;
    }
    const double now = Time::realtimeSinceStartup();
    if (unsavedSince_ < 0) unsavedSince_ = now;
    // With a delay of 2.0, a change first seen at 10.0 is saved by the first frame at 12.0 or
    // later; the 1e-9 absorbs rounding in the subtraction.
    if (now - unsavedSince_ + 1e-9 < delay_) return;
    // A failed write keeps its changes; try again after another delay rather than every frame.
    unsavedSince_ = s.save() ? -1 : now;
}

void StoreFlushSystem::appPaused(bool paused) {
    if (paused) flushNow();
}

bool StoreFlushSystem::flushNow() {
    if (!hasStore() || !store().hasUnsavedChanges()) return true;
    const bool ok = store().save();
    // A failed flush restarts the wait, so the timed retry comes a full delay later.
    unsavedSince_ = ok ? -1 : Time::realtimeSinceStartup();
    return ok;
}

}  // namespace dravio::platform
