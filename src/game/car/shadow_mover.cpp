/*
 * Copies a marker's ground position, yaw and roll to a flat object every frame, leaving its height
 * alone and using the pitch captured in onStart.
 */
#include "game/car/shadow_mover.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(ShadowMover);

void followFlat(Transform& follower, const Transform& marker, float pitchDegrees) {
    const Vec3 m = marker.position();
    Vec3 p = follower.position();
    p.x = m.x;
    p.z = m.z;
    follower.setPosition(p);
    const Vec3 e = marker.eulerAngles();
    // The pitch comes from the caller, so it is not read back from the rotation being overwritten.
    follower.setEulerAngles(Vec3(pitchDegrees, e.y, e.z));
}

void ShadowMover::fields(FieldVisitor& v) {
    v("dummyToFollow", dummyToFollow).unit("object").about("the marker the shadow follows");
    v("firstRotX", firstRotX).unit("degrees").about("own pitch on the first frame");
}

void ShadowMover::onStart() { firstRotX = transform().eulerAngles().x; }

void ShadowMover::onUpdate() {
    if (!dummyToFollow) {
        // Warns once per component, since this would otherwise log every frame.
        if (!warned_) log::warn("ShadowMover on '{}': nothing to follow (dummyToFollow is empty)", gameObject().name);
        warned_ = true;
        return;
    }
    followFlat(transform(), dummyToFollow->transform, firstRotX);
}

}  // namespace dravio
