#pragma once
// Gets the store's changes to disk without the game asking: a couple of seconds of real time
// after the first unsaved change, at once when the app goes to the background (a phone may
// kill a backgrounded app without warning), and when the game quits.
#include "engine/core/engine.hpp"

namespace dravio::platform {

class StoreFlushSystem final : public EngineSystem {
public:
    // Real seconds a change may wait in memory before it is written; runs in real time so that
    // a paused run (time scale 0.00000001) still saves.
    static constexpr double kFlushDelaySeconds = 2.0;

    explicit StoreFlushSystem(double flushDelaySeconds = kFlushDelaySeconds) : delay_(flushDelaySeconds) {}

    void frameEnd() override;
    void appPaused(bool paused) override;

    // Writes the store now if it holds unsaved changes; false when the write failed.
    bool flushNow();

private:
    double delay_;
    double unsavedSince_ = -1;  // real time the pending changes were first seen, -1 for none
};

}  // namespace dravio::platform
