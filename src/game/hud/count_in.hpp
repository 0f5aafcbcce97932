#pragma once
// CountIn: the "3", "2", "1", "GO!" on the label "Countdown": the start count-in, which waits for
// the traffic to settle and lets the car go at "GO!", and the one after a pause, on the real
// clock, which resumes the run at "GO!". A pause can cut either. Part of the HUDManager.
#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"

namespace dravio {

class HUDManager;
class World;

class CountIn {
public:
    explicit CountIn(HUDManager& hud) : hud_(hud) {}

    ObjRef countdown;
    bool countInAgain = false;  // a pause cut the start count-in: it counts in anew on resume

    void bind(World& w);
    void start();
    void startAfterPause(bool fadeInMusic);
    bool countingInAfterPause() const { return countingInAfterPause_; }
    // A pause during the start count-in: before "GO!" the run counts in anew on resume; at
    // "GO!" what follows it comes now.
    void cutStart();
    // The count-in after a pause stopped: the run stays paused.
    void cutAfterPause();

    Routine CountDown();
    Routine CountDownAfterPause(bool fadeInMusic);

private:
    void hideLabel();
    HUDManager& hud_;
    RoutineId countIn_ = 0;    // the start count-in
    bool countingIn_ = false;  // ... while it runs
    RoutineId countInAfterPause_ = 0;
    bool countingInAfterPause_ = false;
};

}  // namespace dravio
