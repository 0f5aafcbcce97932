#pragma once
// WheelMover: the wheels and the shadow follow the leaning, turning body without leaning with
// it. Markers inside the body ("front_left_dummy" ...) lean and turn; the wheel holders outside
// the body take their place, a share of their turn and, in a lean, a little step outwards and
// a tilt, while the player car's wheel models dip in their springs on the side the body leans to.
#include "engine/core/component.hpp"

namespace dravio {

class WheelMover : public Component {
    DRAVIO_COMPONENT(WheelMover)
public:
    bool isAI = false;  // traffic cars skip the springs

    ObjRef dummyToFollowFL, dummyToFollowFR, dummyToFollowRL, dummyToFollowRR;      // markers in the body
    ObjRef wheelTransformFL, wheelTransformFR, wheelTransformRL, wheelTransformRR;  // wheel holders
    ObjRef wheelFL, wheelFR, wheelRL, wheelRR;                                      // wheel models inside the holders
    float wheelFirstPosY_FL = 0.f, wheelFirstPosY_FR = 0.f, wheelFirstPosY_RL = 0.f, wheelFirstPosY_RR = 0.f;
    ObjRef dummyToFollowShadow, shadowTransform;
    float shadowFirstRotX = 0.f;  // degrees

    static constexpr float LEAN_STEP_OUT = 2.f;    // world units a front holder steps out per unit of lean
    static constexpr float FRONT_TILT = -0.75f;    // holder tilt per unit of the body's lean
    static constexpr float FRONT_STEER = 2.1f;     // front wheels turn this many times the body's yaw
    static constexpr float REAR_TILT = 1.f / 3.f;  // rear holder tilt per unit of lean
    static constexpr float SPRING_TRAVEL = 5.f;    // world units a wheel model dips per unit of lean

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    // Puts the holders and the shadow under the body as it stands now. The player's car calls
    // it right after it has moved the body (see drivenBy); otherwise the frame update does.
    void follow();
    // The body whose CarMover calls follow() each frame; while that car runs, onUpdate leaves
    // the following to it, so that the wheels never trail the body by a frame.
    void drivenBy(GameObject* body) { driverBody_ = body; }

private:
    GameObject* findInCar(const char* name) const;
    bool ready_ = false;
    ObjRef driverBody_;
};

}  // namespace dravio
