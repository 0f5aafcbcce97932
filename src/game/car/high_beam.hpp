#pragma once
// HighBeam: what the player car's high-beam button switches (the far lights, their pool of
// light on the road, the spot light and the horn), and the flash that makes the car ahead
// pull out of the lane.
#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"

namespace dravio {

class CarMover;

class HighBeam {
public:
    ObjRef lightGround;  // the high beam's light pool on the road

    void setUp(GameObject* farLights, GameObject* spotLight);
    // Switches on or off; switched on, the car ahead in the lane gives way after a moment.
    Routine switchTo(CarMover& car, bool isOn);

private:
    ObjRef farLights_, spotLight_;
};

}  // namespace dravio
