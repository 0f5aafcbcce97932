#pragma once
// Dashboard: the speed and engine-speed needles of the player car's dials and the steering
// wheel in the driver's hands.
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object_ref.hpp"

namespace dravio {

class Dashboard {
public:
    // ---- per-car settings ----
    std::string needleAxle;                       // "Y": needles turn about their local y axis, else z
    int needleAxleDir = 0;                        // +1 or -1: which way the needles turn
    float analogSpeedIndicatorAngleAtZero = 0.f;  // speed needle angle at 0, degrees
    float analogSpeedIndicatorAngleAtMax = 0.f;   // ... at full scale
    float maxAnalogSpeedIndicatorValue = 0.f;     // full-scale speed of the dial
    float analogRpmIndicatorAngleAtZero = 0.f;    // engine-speed needle, the same three
    float analogRpmIndicatorAngleAtMax = 0.f;
    float maxAnalogRpmIndicatorValue = 0.f;
    float rpmFactor = 0.f;  // applied to the engine speed before the dial; 0: drawn for the car's peak
    ObjRef steerWheel;      // the steering-wheel model

    // ---- the steering wheel's motion ----
    float steerWheelAngle = 0.f, oldAngle = 0.f, newAngle = 0.f, timer = 0.f;
    float steerwheelOffset = 0.f, angleChangeTimer = 0.f;
    Quat rot{1.f, 0.f, 0.f, 0.f};  // the steering wheel's rotation on the first frame

    // Remembers the wheel's resting rotation.
    void holdWheel();
    // Finds the needles; a dial left without a scale for the engine speed gets one that shows
    // the car's `peakRpm` at four fifths of the dial.
    void setUp(GameObject* needleSpeed, GameObject* needleRpm, float peakRpm);
    void showNeedles(float speed, float rpm);
    // Turns the wheel after the steering value, with a little restless play in the hands.
    void turnWheel(float horizontal, float dt);

private:
    ObjRef needleSpeed_, needleRpm_;
};

}  // namespace dravio
