#pragma once
// ContinueOffer: once a run, at the crash, the panel "Panel_Daily_Continue" offers to go on
// after a rewarded video; declined, the run ends on its results. Part of the HUDManager.
#include "engine/core/object_ref.hpp"

namespace dravio {

class HUDManager;
class World;

class ContinueOffer {
public:
    explicit ContinueOffer(HUDManager& hud) : hud_(hud) {}

    ObjRef panelDailyContinue;
    bool dailyContinuedOnce = false;
    bool shouldRewardContinue = false;

    void bind(World& w);
    bool shown() const;
    // The crashed run's offer sliding in over the faded road.
    void make();
    void afterDailyContinueAnim();
    void watchVideoContinuePressed();
    void dailyContinueRejected();
    void dailyContinueAccepted();

private:
    HUDManager& hud_;
};

}  // namespace dravio
