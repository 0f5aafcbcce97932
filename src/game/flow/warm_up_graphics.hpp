#pragma once
// WarmUpGraphics — a run scene's first-draw warm-up. Models and effects that first appear in the
// middle of a run (traffic cars parked out of sight, the crash's explosion) would cost their
// first draw then, a stall the player feels. On its first frame this component shows each
// object of `objects`, one per frame and in list order, beside the player's car (at the car's
// forward position plus `aheadZ`, at `sideX`, at the object's own height), and puts it back
// where it was the frame after.
//
// Right beside the driver (aheadZ 0) a model would cut through the cockpit for its frame, so
// the run scenes keep their warm-up models parked under the road and show them a little way
// ahead: in view, so they are drawn, and hidden by the road surface, so the player sees nothing.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace dravio {

class CarMover;

class WarmUpGraphics : public Component {
    DRAVIO_COMPONENT(WarmUpGraphics)
public:
    static constexpr double kShowSeconds = 0.001;  // game seconds shown: one frame at any frame rate

    std::vector<ObjRef> objects;  // the objects to draw once, in order
    float sideX = 10.f;           // world units: where along x each object is shown
    float aheadZ = 0.f;           // world units ahead of the car where each object is shown
    CompRef<CarMover> carMover;   // the player car's motion, found on the first frame
    int shownCount = 0;           // objects shown and put back so far
    bool finished = false;        // every object has been shown once

    void fields(FieldVisitor& v) override;
    void onStart() override;

private:
    Routine showEachOnce();
};

}  // namespace dravio
