#pragma once
// Gearbox: the player car's seven gears: when to shift, the engine speed of a gear at a speed,
// how hard each gear pulls, and the engine speed falling or rising through a gear change.
#include "engine/core/routine.hpp"

namespace dravio {

class Gearbox {
public:
    static constexpr int kGearCount = 7;

    // One gear. Speeds are before the car's `powerConstant` is applied (first gear's is not).
    struct Gear {
        float refSpeed;     // the gear's reference speed: shift down below it, shift up into it
        float upRpm;        // engine speed an upshift out of this gear drops to (0: top gear)
        bool upBackfire;    // an upshift out of this gear fires the backfire
        bool downBackfire;  // a downshift out of this gear fires the backfire
        float divisor;      // acceleration divisor: the higher the gear, the slower the pull
        float rpmSlope;     // engine speed per unit of speed above the reference speed
        float rpmBase;      // engine speed at the reference speed
    };
    // Index 0 is gear 1.
    static constexpr Gear kGears[kGearCount] = {
        {25.f, 1500.f, false, false, 1.f, 85.f, 1000.f},    // 1
        {50.f, 1700.f, true, false, 1.9f, 70.f, 1600.f},    // 2
        {82.f, 1800.f, true, true, 3.6f, 70.f, 1750.f},     // 3
        {105.f, 1890.f, true, false, 6.5f, 70.f, 1800.f},   // 4
        {130.f, 2100.f, false, false, 9.5f, 70.f, 2000.f},  // 5
        {150.f, 2400.f, false, true, 13.f, 70.f, 2400.f},   // 6
        {175.f, 0.f, false, true, 16.f, 70.f, 3150.f},      // 7
    };

    float speedAtGear[kGearCount] = {25.f, 50.f, 82.f, 105.f, 130.f, 150.f, 175.f};  // reference speeds of this car
    float changeGearSpeed = 0.f;  // engine speed dropped per second during an upshift
    int curGear = 1;
    float curRpm = 0.f;
    bool changingGear = false;

    // Scales the reference speeds to a car's power.
    void setUp(float powerConstant);
    float divisor() const;
    // Engine speed of the current gear at `speed`.
    float rpmForSpeed(float speed, float powerConstant) const;
    // The highest engine speed the car reaches on its way to `topSpeed` (the dial is drawn for it).
    static float peakRpm(float powerConstant, float topSpeed);

    // A shift the current speed calls for; curGear has already moved when it is not None.
    struct Shift {
        enum Kind { None, Up, Down } kind = None;
        bool backfire = false;
        float toRpm = 0.f;  // the engine speed the change runs to
    };
    Shift check(float speed, float powerConstant);

    // The engine speed running down (up) to `toRpm` through a gear change, one frame at a time.
    Routine changeUp(float toRpm);
    Routine changeDown(float toRpm);
};

}  // namespace dravio
