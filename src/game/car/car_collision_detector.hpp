#pragma once
// CarCollisionDetector: what touching a traffic car does to the player's car. A hit 35 or more
// faster than the traffic car is a crash (explosion, the wreck drifts on, the run's car state
// goes CRASHED); anything softer is a side scrape or a tap on the back. A car that falls below
// the minimum speed, or comes back after a crash, is put back on the road and blinks for ~2 s.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/core/run_car.hpp"
#include "game/vehicle/body_blinker.hpp"

namespace dravio {

class BoxCollider;
class CarMover;
class CarCrashedMover;
class AmbulanceController;
class TrafficMover;
class TrafficCrashedMover;

class CarCollisionDetector : public RunCrashCheck {
    DRAVIO_COMPONENT(CarCollisionDetector)
public:
    static constexpr float kCrashSpeedDiff = 35.f;    // this much faster than the traffic car is a crash
    static constexpr float kSideHitCost = 10.f;       // speed lost at once on a side scrape
    static constexpr float kMinSpeed = 10.f;          // below this the car is reset onto the road
    static constexpr int kBlinkToggles = 20;          // toggles of one blink (an even number: all ends shown)
    static constexpr float kRecoverySeconds = 1.05f;  // scaled seconds between a crash and the recovery
    static constexpr float kExplosionY = 20.f;        // height of the explosion, world units
    static constexpr float kExplosionBack = 1.5f;     // the explosion sits this far behind the front bumper

    std::string explosion = "sprites/explosion";  // template of the crash effect
    BodyBlinker blinker{kBlinkToggles};           // the body blinking back onto the road

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onFixedUpdate() override;
    void onTriggerEnter(const TriggerContact& c) override;
    void onTriggerStay(const TriggerContact& c) override;
    void onTriggerExit(const TriggerContact& c) override;

    Routine resetGame();
    void startBlinking();

private:
    bool findTraffic(const TriggerContact& c, TrafficMover*& tm, TrafficCrashedMover*& tcm) const;
    void crash(TrafficMover* tm, TrafficCrashedMover* tcm, float mySpeed, float trafficSpeed);
    void sideHit(TrafficMover* tm, TrafficCrashedMover* tcm, int rotate, bool left);
    void backHit(TrafficMover* tm, TrafficCrashedMover* tcm);
    void findParts();

    CarMover* carMover_ = nullptr;
    Transform* carTransform_ = nullptr;
    CarCrashedMover* carCrashedMover_ = nullptr;
    AmbulanceController* ambulanceController_ = nullptr;
    BoxCollider* carBoxCollider_ = nullptr;
    bool explosionMissingReported_ = false;
};

}  // namespace dravio
