/*
 * Picks gears by comparing speed with a fixed table scaled by the car's powerConstant. check moves
 * curGear at once and returns the engine speed to run to, which changeUp or changeDown then
 * approaches frame by frame in curRpm.
 */
#include "game/car/gearbox.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace dravio {

void Gearbox::setUp(float powerConstant) {
    speedAtGear[0] = kGears[0].refSpeed;
    // First gear stays unscaled: a powerConstant of 1.2 gives 25, 60, 98.4 and so on.
    for (int i = 1; i < kGearCount; ++i) speedAtGear[i] = kGears[i].refSpeed * powerConstant;
}

float Gearbox::divisor() const { return kGears[std::clamp(curGear, 1, kGearCount) - 1].divisor; }

float Gearbox::rpmForSpeed(float speed, float powerConstant) const {
    if (curGear < 1 || curGear > kGearCount) return 0.f;
    const int i = curGear - 1;
    return powerConstant * kGears[i].rpmSlope * (speed - speedAtGear[i]) + kGears[i].rpmBase;
}

// Takes each gear at the speed where it shifts up, or at topSpeed if that is lower. With
// powerConstant 1 and topSpeed 200, seventh gear wins with 70 * 25 + 3150 = 4900.
float Gearbox::peakRpm(float powerConstant, float topSpeed) {
    float peak = 0.f;
    for (int i = 0; i < kGearCount; ++i) {
        const float ref = i == 0 ? kGears[0].refSpeed : kGears[i].refSpeed * powerConstant;
        const float hi = std::min(i + 1 < kGearCount ? kGears[i + 1].refSpeed * powerConstant : topSpeed, topSpeed);
        if (hi < ref) continue;
        peak = std::max(peak, powerConstant * kGears[i].rpmSlope * (hi - ref) + kGears[i].rpmBase);
    }
    return peak;
}

Gearbox::Shift Gearbox::check(float speed, float powerConstant) {
    Shift s;
    if (curGear < 1 || curGear > kGearCount) return s;
    const Gear& g = kGears[curGear - 1];
    // Moves one gear per call. With powerConstant 1, second gear shifts up above 82 and down below
    // 50.
    if (curGear < kGearCount && speed > kGears[curGear].refSpeed * powerConstant) {
        curGear += 1;
        s.kind = Shift::Up;
        s.backfire = g.upBackfire;
        s.toRpm = g.upRpm;
    } else if (curGear > 1 && speed < g.refSpeed * powerConstant) {
        curGear -= 1;
        s.kind = Shift::Down;
        s.backfire = g.downBackfire;
        s.toRpm = rpmForSpeed(speed, powerConstant);
    }
    return s;
}

Routine Gearbox::changeUp(float toRpm) {
    changingGear = true;
    // Needs a changeGearSpeed above zero to finish, and may end slightly below toRpm.
    while (curRpm > toRpm) {
        curRpm -= changeGearSpeed * Time::deltaTime();
        co_await NextFrame{};
    }
    changingGear = false;
}

Routine Gearbox::changeDown(float toRpm) {
    changingGear = true;
    while (curRpm < toRpm) {
        curRpm += 0.8f * changeGearSpeed * Time::deltaTime();
        co_await NextFrame{};
    }
    changingGear = false;
}

}  // namespace dravio
