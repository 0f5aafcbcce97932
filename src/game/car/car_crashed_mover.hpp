#pragma once
// CarCrashedMover: after a crash the player's wreck drifts on with the traffic it hit, at a
// fraction of that car's pace. Off except between a crash and the recovery.
#include "engine/core/component.hpp"

namespace dravio {

class CarCrashedMover : public Component {
    DRAVIO_COMPONENT(CarCrashedMover)
public:
    static constexpr float kDrag = 2.1f;  // the wreck moves at 1/kDrag of the traffic car's pace

    float crashedTrafficSpeed = 0.f;

    void fields(FieldVisitor& v) override {
        v("crashedTrafficSpeed", crashedTrafficSpeed)
            .unit("speed units")
            .range(0, 1000)
            .about("speed of the traffic car that was hit");
    }
    void onStart() override;
    void onUpdate() override;

    void setCrashSpeed(float trafficSpeed, float mySpeed) { crashedTrafficSpeed = trafficSpeed; }

private:
    Transform* body_ = nullptr;
};

}  // namespace dravio
