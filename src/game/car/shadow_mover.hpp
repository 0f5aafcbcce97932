#pragma once
// ShadowMover: slides a flat object (the car's shadow, the high-beam pool on the road) along
// the road under a marker inside the leaning body: it follows the marker's x, z, yaw and roll
// but keeps its own height and pitch, so it never tips into or off the road.
#include "engine/core/component.hpp"

namespace dravio {

class ShadowMover : public Component {
    DRAVIO_COMPONENT(ShadowMover)
public:
    ObjRef dummyToFollow;   // the marker to follow
    float firstRotX = 0.f;  // own pitch on the first frame, degrees

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

private:
    bool warned_ = false;
};

// The same rule, shared with the wheel mover's shadow: x and z of the marker, own height, and
// the angles (pitch, the marker's yaw, the marker's roll).
void followFlat(Transform& follower, const Transform& marker, float pitchDegrees);

}  // namespace dravio
