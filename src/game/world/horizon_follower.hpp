#pragma once
// HorizonFollower: keeps far scenery (hills, mesas, the city glow) a fixed distance ahead of the
// main camera, so the horizon is always dressed however far the car drives. It moves after
// the camera has moved in the frame, so the scenery never jitters against the sky.
#include "engine/core/component.hpp"

namespace dravio {

class HorizonFollower : public Component {
    DRAVIO_COMPONENT(HorizonFollower)
public:
    float distanceAhead = 0.f;  // world units from the camera to this object along the road

    void fields(FieldVisitor& v) override {
        v("distanceAhead", distanceAhead)
            .unit("world units")
            .range(-100000, 100000)
            .about("distance from the camera to this object along the road");
    }
    void onStart() override;

private:
    Routine follow();
    void place();
    ObjRef camera_;
};

}  // namespace dravio
