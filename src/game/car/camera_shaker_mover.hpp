#pragma once
// CameraShakerMover: the player's eye. Rides down the road at the car's speed, settles a
// speed-dependent distance behind the car's origin (within the car's own limits), keeps the
// car's driver offset to the side, and can shake sideways for a moment. After a crash it stops
// following and flies straight on at the crash speed.
#include "engine/core/component.hpp"
#include "game/core/units.hpp"

namespace dravio {

class CarMover;

class CameraShakerMover : public Component {
    DRAVIO_COMPONENT(CameraShakerMover)
public:
    static constexpr float PITCH = 9.5f;         // degrees the eye looks down the road
    static constexpr float SHAKE_REACH = 0.25f;  // world units the shake may move the eye aside
    static constexpr float SHAKE_GAIN = 0.12f;   // sideways units per second per unit of speed and of strength

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    float getPosZ() const { return transform().position().z; }
    void setPosZ(float z) { transform().setPositionZ(z); }
    void shakeWithSpeed(float speed);
    void shakeWithDuration(float duration);

    float getCarCameraDistance() const { return carCameraDistance; }
    float getShakeDuration() const { return shakeDuration; }

private:
    Routine follow();
    void step(float dt);

    float speed = kSpeedUnit;       // world units per second per unit of car speed
    float distanceSmooth = 10.f;    // per second: how fast a distance error is taken out
    float minCameraDistance = 0.f;  // the car's cameraZMin, world units
    float maxCameraDistance = 0.f;  // the car's cameraZMax
    float carCameraDistance = 0.f;  // car z - camera z this frame
    float carCameraDistanceToBe = 0.f;
    float curCarSpeed = 0.f;
    Vec3 initCameraPos{0.f};    // where the eye was on its first frame
    float shakeAmount = 10.f;   // strength of the shake
    float shakeDuration = 0.f;  // seconds of shake left; none while below 0
    float randNrX = 0.f;
    CompRef<CarMover> carMover;
    float restX_ = 0.f;  // the eye's x before this frame's shake
};

}  // namespace dravio
