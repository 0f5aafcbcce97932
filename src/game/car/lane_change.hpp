#pragma once
// LaneChange: takes the player car into another lane by itself, steering out towards the
// lane and back straight as it gets there.
#include "engine/core/routine.hpp"

namespace dravio {

class CarMover;

class LaneChange {
public:
    bool strafing = false;  // a lane change is running

    void goToLane(CarMover& car, int laneNo);

private:
    Routine strafe(CarMover& car, float amount, int direction);
};

}  // namespace dravio
