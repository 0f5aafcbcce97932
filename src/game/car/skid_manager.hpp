#pragma once
// SkidManager: skid marks, tyre smoke and the squeal of the player car. Hard braking above
// speed 80, the launch burn-out, and full steering lock above 100 lay black marks that grow
// behind the tyres and stay on the road when the skid ends; smoke and the squeal come at most
// every half second, and a long skid at speed bleeds off a little speed.
//
// The marks are the car's objects "skid_left" and "skid_right": each grows along its local x
// axis, so a mark object is turned to run along the road, with its mesh in a child that starts
// at the tyre and reaches 0.4 units back per unit of x scale (the distance the road passes under
// the car for each unit the mark grows).
#include "engine/core/component.hpp"

namespace dravio {

class CarMover;
class ParticleSystem;

class SkidManager : public Component {
    DRAVIO_COMPONENT(SkidManager)
public:
    static constexpr float BRAKE_SKID_SPEED = 80.f;  // braking above this lays marks
    static constexpr float SIDE_SKID_SPEED = 100.f;  // full lock above this lays a mark
    static constexpr float MARK_GROWTH = 8.1f;       // x scale per second per unit of speed
    static constexpr float DRAG_SPEED = 120.f;       // above this a skid costs speed ..
    static constexpr float DRAG = 12.f;              // .. this much per second
    static constexpr float HARD_DRAG_SPEED = 200.f;  // and above this ..
    static constexpr float HARD_DRAG = 20.f;         // .. this much
    static constexpr float PUFF_GAP = 0.5f;          // seconds between smoke puffs and squeals

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onFixedUpdate() override;

    // Both marks back under the car, unstretched and hidden.
    void resetSkid();

    bool isSkidding() const { return skidding; }

private:
    Routine smokeTimer();
    Routine soundTimer();
    void grow(GameObject* mark, float dt);
    GameObject* findInCar(const char* name) const;

    ObjRef skidLeft, skidRight;
    Transform* initParentLeft = nullptr;
    Transform* initParentRight = nullptr;
    Vec3 initPosLeft{0.f}, initPosRight{0.f};
    Quat initRotLeft{1.f, 0.f, 0.f, 0.f}, initRotRight{1.f, 0.f, 0.f, 0.f};
    CompRef<ParticleSystem> smokeLeft, smokeRight;
    CompRef<CarMover> car;

    float carSpeed = 0.f;
    bool brakeToSkid = false, leftToSkid = false, rightToSkid = false, atLaunchToSkid = false;
    bool bothShouldSkid = false, leftShouldSkid = false, rightShouldSkid = false;
    bool skidding = false;
    bool canReset = false;
    bool canSkidSmoke = true;
    bool canSkidSound = true;
    bool ready_ = false;
};

}  // namespace dravio
