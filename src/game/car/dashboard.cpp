/*
 * Turns speed, engine speed and steering into rotations of two dial needles and the steering
 * wheel. setUp stores the needles and may work out rpmFactor, which showNeedles then applies.
 * holdWheel has to run while the wheel is at rest, because turnWheel builds each pose on the
 * rotation stored there.
 */
#include "game/car/dashboard.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"

namespace dravio {

namespace {
constexpr float kSteerWheelLock = 50.f;   // steering-wheel degrees at full lock
constexpr float kSteerWheelFollow = 7.f;  // fraction of the gap the wheel closes, per second
constexpr float kPeakOnDial = 0.8f;       // share of the engine-speed dial the car's peak reaches
}  // namespace

void Dashboard::holdWheel() {
    if (GameObject* w = steerWheel.get()) rot = w->transform.localRotation();
}

void Dashboard::setUp(GameObject* needleSpeed, GameObject* needleRpm, float peakRpm) {
    needleSpeed_ = needleSpeed;
    needleRpm_ = needleRpm;
    // A positive rpmFactor is kept. For a dial to 8000 and a peak of 4000 it becomes 8000 * 0.8 /
    // 4000 = 1.6, so the peak reads 6400.
    if (rpmFactor <= 0.f && peakRpm > 0.f) rpmFactor = maxAnalogRpmIndicatorValue * kPeakOnDial / peakRpm;
}

void Dashboard::showNeedles(float speed, float rpm) {
    const Vec3 axis = needleAxle == "Y" ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    if (GameObject* n = needleSpeed_.get(); n && maxAnalogSpeedIndicatorValue != 0.f) {
        // Linear and not clamped: a speed above full scale carries the needle past its end angle.
        const float a = analogSpeedIndicatorAngleAtZero +
                        speed * needleAxleDir * (analogSpeedIndicatorAngleAtMax - analogSpeedIndicatorAngleAtZero) /
                            maxAnalogSpeedIndicatorValue;
        n->transform.setLocalRotation(angleAxis(a, axis));
    }
    if (GameObject* n = needleRpm_.get(); n && maxAnalogRpmIndicatorValue != 0.f) {
        const float a = analogRpmIndicatorAngleAtZero +
                        rpmFactor * needleAxleDir * rpm *
                            (analogRpmIndicatorAngleAtMax - analogRpmIndicatorAngleAtZero) / maxAnalogRpmIndicatorValue;
        n->transform.setLocalRotation(angleAxis(a, axis));
    }
}

void Dashboard::turnWheel(float horizontal, float dt) {
    if (angleChangeTimer < 0.f) {
        steerwheelOffset = Random::range(-0.4f, 0.4f);
        angleChangeTimer += Random::range(0.2f, 1.f);
    }
    timer += kSteerWheelFollow * dt;
    // At dt 0.02 the wheel closes 0.14 of the gap, 7 of 50 degrees; the clamp stops a long frame
    // from overshooting.
    newAngle = oldAngle + (horizontal * kSteerWheelLock + steerwheelOffset - oldAngle) * clamp01(timer);
    steerWheelAngle = newAngle;
    if (GameObject* w = steerWheel.get())
        w->transform.setLocalRotation(rot * angleAxis(steerWheelAngle, Vec3(0, 1, 0)));
    oldAngle = steerWheelAngle;
    timer = 0.f;
    angleChangeTimer -= dt;
}

}  // namespace dravio
