#pragma once
// TrafficCrashedMover: a traffic car's hit state. Switched on when the player hits the car, it
// brings the car to a standstill (the mover then blinks it out) with a small swerve towards the
// side it was hit from. It also owns the car's stop lamps and hazard signals.
#include "engine/core/component.hpp"

namespace dravio {

class TrafficMover;

class TrafficCrashedMover : public Component {
    DRAVIO_COMPONENT(TrafficCrashedMover)
public:
    static constexpr float kStopRate = 20.f;      // speed lost per second once hit
    static constexpr float kSwerveDegrees = 8.f;  // yaw the hit car turns to at most, degrees
    static constexpr float kSwerveRate = 30.f;    // how fast it turns, degrees per second

    int rotateRight = 0;  // the side of the hit: +1, -1, or 0 for straight from behind
    bool stopsOn = false;

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

    // Hazard lights: both signal lamps blink (only when the car has both).
    void turnSignalsOn(bool so);
    void turnFlareMirrorsOff();
    void turnStopsOn(bool so);
    void setRotateRight(int right) { rotateRight = right; }

private:
    void findParts();
    TrafficMover* mover_ = nullptr;
    GameObject* signalLeft_ = nullptr;
    GameObject* signalRight_ = nullptr;
    GameObject* stopLeft_ = nullptr;
    GameObject* stopRight_ = nullptr;
    GameObject* mirrorLeft_ = nullptr;
    GameObject* mirrorRight_ = nullptr;
    float swerve_ = 0.f;  // yaw turned so far, degrees
    bool found_ = false;
};

}  // namespace dravio
