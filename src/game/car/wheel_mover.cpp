/*
 * Places the four wheels and the shadow of a car from markers inside its leaning body. onStart
 * finds the parts by name and records the resting wheel heights and the shadow's pitch. follow()
 * then copies x and z from the markers to the wheel holders, adds steering and tilt taken from the
 * markers' rotation, dips the wheel models for the springs and moves the shadow. It is called from
 * onUpdate, or by the car itself once that is running, and does nothing until onStart has found
 * every part.
 */
#include "game/car/wheel_mover.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/car/car_mover.hpp"
#include "game/car/shadow_mover.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(WheelMover);

// References filled in through these fields win over the lookup by name in onStart, which only
// fills the empty ones.
void WheelMover::fields(FieldVisitor& v) {
    v("isAI", isAI).about("traffic car: the wheels skip the springs");
    v("dummyToFollowFL", dummyToFollowFL).unit("object").about("marker in the body for the front left wheel");
    v("dummyToFollowFR", dummyToFollowFR).unit("object").about("marker in the body for the front right wheel");
    v("dummyToFollowRL", dummyToFollowRL).unit("object").about("marker in the body for the rear left wheel");
    v("dummyToFollowRR", dummyToFollowRR).unit("object").about("marker in the body for the rear right wheel");
    v("wheelTransformFL", wheelTransformFL).unit("object").about("front left wheel holder (not a child of the body)");
    v("wheelTransformFR", wheelTransformFR).unit("object").about("front right wheel holder");
    v("wheelTransformRL", wheelTransformRL).unit("object").about("rear left wheel holder");
    v("wheelTransformRR", wheelTransformRR).unit("object").about("rear right wheel holder");
    v("wheelFL", wheelFL).unit("object").about("front left wheel model inside its holder");
    v("wheelFR", wheelFR).unit("object").about("front right wheel model");
    v("wheelRL", wheelRL).unit("object").about("rear left wheel model");
    v("wheelRR", wheelRR).unit("object").about("rear right wheel model");
    v("wheelFirstPosY_FL", wheelFirstPosY_FL)
        .unit("world units")
        .about("front left wheel's local height on the first frame");
    v("wheelFirstPosY_FR", wheelFirstPosY_FR)
        .unit("world units")
        .about("front right wheel's local height on the first frame");
    v("wheelFirstPosY_RL", wheelFirstPosY_RL)
        .unit("world units")
        .about("rear left wheel's local height on the first frame");
    v("wheelFirstPosY_RR", wheelFirstPosY_RR)
        .unit("world units")
        .about("rear right wheel's local height on the first frame");
    v("dummyToFollowShadow", dummyToFollowShadow).unit("object").about("marker the shadow follows (\"shadow_dummy\")");
    v("shadowTransform", shadowTransform).unit("object").about("the shadow (\"shadow_car\")");
    v("shadowFirstRotX", shadowFirstRotX).unit("degrees").about("the shadow's pitch on the first frame");
}

// Within this car first (a scene holds many cars with the same part names), else the scene.
GameObject* WheelMover::findInCar(const char* name) const {
    GameObject& root = transform().root()->gameObject();
    if (root.name == name) return &root;
    if (GameObject* g = root.findChild(name)) return g;
    return world().find(name);
}

void WheelMover::onStart() {
    struct Part {
        ObjRef* ref;
        const char* name;
    };
    const Part parts[] = {
        {&dummyToFollowFL, "front_left_dummy"},
        {&dummyToFollowFR, "front_right_dummy"},
        {&dummyToFollowRL, "rear_left_dummy"},
        {&dummyToFollowRR, "rear_right_dummy"},
        {&wheelTransformFL, "front_left"},
        {&wheelTransformFR, "front_right"},
        {&wheelTransformRL, "rear_left"},
        {&wheelTransformRR, "rear_right"},
        {&wheelFL, "wheel_FL"},
        {&wheelFR, "wheel_FR"},
        {&wheelRL, "wheel_RL"},
        {&wheelRR, "wheel_RR"},
        {&dummyToFollowShadow, "shadow_dummy"},
        {&shadowTransform, "shadow_car"},
    };
    // Collects the names of all the missing parts, so that one log line tells the whole story, for
    // example "front_left, wheel_FL".
    std::string missing;
    for (const Part& p : parts) {
        if (!*p.ref) *p.ref = findInCar(p.name);
        if (!*p.ref) missing += std::string(missing.empty() ? "" : ", ") + p.name;
    }
    if (!missing.empty()) {
        log::error("WheelMover on '{}': the car has no {}; its wheels stay put", gameObject().name, missing);
        // Leaves ready_ false, so follow() returns at once and cannot reach an empty reference.
        return;
    }
    // The resting heights are read once, before the springs have moved a wheel. follow() works
    // from these and not from the current height; otherwise the dips would add up frame after
    // frame.
    wheelFirstPosY_FL = wheelFL->transform.localPosition().y;
    wheelFirstPosY_FR = wheelFR->transform.localPosition().y;
    wheelFirstPosY_RL = wheelRL->transform.localPosition().y;
    wheelFirstPosY_RR = wheelRR->transform.localPosition().y;
    shadowFirstRotX = shadowTransform->transform.eulerAngles().x;
    ready_ = true;
}

namespace {
// Changes the height alone and keeps the model's local x and z.
void setLocalY(GameObject* go, float y) {
    Vec3 p = go->transform.localPosition();
    p.y = y;
    go->transform.setLocalPosition(p);
}
}  // namespace

void WheelMover::onUpdate() {
    // While the driver's car is running it calls follow() itself, so a second call here would be
    // wasted. If the car is missing, disabled, not started up or inactive, the wheels are placed
    // from here instead.
    if (GameObject* body = driverBody_.get()) {
        const CarMover* car = body->getComponent<CarMover>();
        if (car && car->enabled() && car->isStartedUp() && body->activeInHierarchy()) return;  // the car calls follow()
    }
    follow();
}

void WheelMover::follow() {
    if (!ready_) return;
    // Checked on every call, because parts found in onStart can be gone later and the code below
    // uses them without further tests.
    for (ObjRef* r : {&dummyToFollowFL, &dummyToFollowFR, &dummyToFollowRL, &dummyToFollowRR, &wheelTransformFL,
                      &wheelTransformFR, &wheelTransformRL, &wheelTransformRR, &wheelFL, &wheelFR, &wheelRL, &wheelRR,
                      &dummyToFollowShadow, &shadowTransform})
        if (!*r) return;  // a part was destroyed with its car

    // World values are needed, since the holders are not children of the body. The y and z read
    // below are quaternion parts, not angles: for a plain roll of 10 degrees z is sin(5 degrees),
    // about 0.087, so it grows almost evenly with small leans.
    const Quat fl = dummyToFollowFL->transform.rotation(), fr = dummyToFollowFR->transform.rotation();
    const Quat rl = dummyToFollowRL->transform.rotation(), rr = dummyToFollowRR->transform.rotation();
    const Vec3 flPos = dummyToFollowFL->transform.position(), frPos = dummyToFollowFR->transform.position();
    const Vec3 rlPos = dummyToFollowRL->transform.position(), rrPos = dummyToFollowRR->transform.position();

    // Front holders: on the side the body leans away from, the wheel steps out and tilts.
    {
        Transform& h = wheelTransformFL->transform;
        // Starting from the holder's own position keeps its world height, so the wheel does not
        // rise or sink with the body. The rotation likewise keeps its x and w parts.
        Vec3 p = h.position();
        Quat q = h.rotation();
        if (fl.z > 0.f) {
            // The step out and the tilt both scale with fl.z, so they start from nothing at zero
            // lean and the wheel does not jump when the branch changes.
            p.x = flPos.x + LEAN_STEP_OUT * fl.z;
            q.z = FRONT_TILT * fl.z;
        } else {
            p.x = flPos.x;
            q.z = 0.f;
        }
        p.z = flPos.z;
        // Front wheels take the marker's yaw part times FRONT_STEER, while the rear ones below
        // take it unscaled.
        q.y = FRONT_STEER * fl.y;
        h.setPosition(p);
        h.setRotation(q);
    }
    {
        Transform& h = wheelTransformFR->transform;
        Vec3 p = h.position();
        Quat q = h.rotation();
        // Mirror image of the left wheel: here the upright case is the positive one. When the body
        // leans one way, fl.z and fr.z share a sign, so one front wheel steps out while the other
        // stands straight under its marker.
        if (fr.z > 0.f) {
            p.x = frPos.x;
            q.z = 0.f;
        } else {
            p.x = frPos.x + LEAN_STEP_OUT * fr.z;
            q.z = FRONT_TILT * fr.z;
        }
        p.z = frPos.z;
        q.y = FRONT_STEER * fr.y;
        h.setPosition(p);
        h.setRotation(q);
    }
    // Rear holders: in place, turning with the body, tilting a third of the lean on their side.
    auto rear = [](Transform& h, const Vec3& pos, const Quat& d, float tiltZ) {
        Vec3 p = h.position();
        p.x = pos.x;
        p.z = pos.z;
        Quat q = h.rotation();
        q.y = d.y;
        q.z = tiltZ;
        h.setPosition(p);
        h.setRotation(q);
    };
    // max and min let one side tilt at a time. With both z parts at 0.09 the left wheel gets -0.09
    // * REAR_TILT and the right one 0; at -0.09 the left gets 0 and the right 0.09 * REAR_TILT.
    rear(wheelTransformRL->transform, rlPos, rl, -std::max(rl.z, 0.f) * REAR_TILT);
    rear(wheelTransformRR->transform, rrPos, rr, -std::min(rr.z, 0.f) * REAR_TILT);

    // Springs of the player car: the wheels on the loaded side dip.
    if (!isAI) {
        // The sign of fl.z picks the side, and one side is written per call. The spring term is
        // added for a negative lean and subtracted for a positive one, so the wheels move the same
        // way in both branches.
        if (fl.z < 0.f) {
            setLocalY(wheelFR.get(), wheelFirstPosY_FL + SPRING_TRAVEL * fl.z);
            setLocalY(wheelRR.get(), wheelFirstPosY_RL + SPRING_TRAVEL * rl.z);
        } else {
            setLocalY(wheelFL.get(), wheelFirstPosY_FR - SPRING_TRAVEL * fr.z);
            setLocalY(wheelRL.get(), wheelFirstPosY_RR - SPRING_TRAVEL * rr.z);
        }
    }

    // The pitch is the one stored in onStart, so the shadow keeps lying as it did at the start
    // while its x, z, yaw and roll follow the marker.
    followFlat(shadowTransform->transform, dummyToFollowShadow->transform, shadowFirstRotX);
}

}  // namespace dravio
