#pragma once
// TrafficMover: how one car of the traffic pool drives. It runs down its lane, keeps its
// distance to the car ahead (braking and lighting its stop lamps), changes speed now and then,
// pulls out of the lane when the player flashes the high beam at it, notices the player passing
// it closely (the near-miss reward), and blinks out and parks itself once it has been stopped,
// pushed off the road or left behind. A parked car stands at z -2000 with this component off.
#include <vector>

#include "engine/core/component.hpp"
#include "game/vehicle/body_blinker.hpp"

namespace dravio {

class RunCar;
class RandomCarSpawner;
class TrafficCrashedMover;
class AmbulanceController;

class TrafficMover : public Component {
    DRAVIO_COMPONENT(TrafficMover)
public:
    static constexpr float kParkedZ = -2000.f;        // where a parked car waits, world z
    static constexpr float kFarAhead = 2400.f;        // farther ahead of the player than this: parked
    static constexpr float kLaneChangeReach = 480.f;  // only cars closer than this ahead may pull out
    static constexpr int kBlinkToggles = 10;          // toggles of the blink before parking

    // ---- per template ----
    float halfWidth = 6.f;     // half the car's width, world units
    float frontLength = 10.f;  // car origin to front bumper, world units
    float backLength = 10.f;   // car origin to rear bumper, world units
    int hornType = 1;          // horn family when hit: 1 car, 2 minibus, 3 truck
    bool isSpeedy = false;     // always released at 105
    bool isAmbulance = false;  // carries a light bar and a siren
    bool isBig = false;        // lorry or bus: only lanes 2 and 3
    float finishPos = -140.f;  // parked once this far behind the player (negative z distance)

    // ---- running state ----
    float curSpeed = 0.f;
    int laneNo = 0;
    bool laneSwitched = false;
    bool canSwitchLane = false;
    float SWITCH_LANE_SPEED = 0.1f;  // sideways speed per unit of speed, world units per second
    float FREN_GUCU = 0.f;           // this step's braking force, speed units per second
    float MAX_FREN_GUCU = 0.f;       // the largest braking force so far; never lowered
    bool isStopsOn = false;
    bool slowingDown = false;
    float intervalForTryChangeSpeed = 7.f;  // seconds between random speed changes
    float timerForChangeSpeed = 0.f;
    float carPosZ = 0.f, myPosZ = 0.f, distanceToCar = 0.f;
    float xFark = 0.f;
    float carHalfWidth = 0.f;
    bool gectiGitti = false, yakinGecti = false, wowScored = false;
    TrafficMover* aheadTraffic = nullptr;
    BodyBlinker blinker{kBlinkToggles};  // blinking out before parking
    Quat initRot{1.f, 0.f, 0.f, 0.f};

    void fields(FieldVisitor& v) override;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;

    // ---- operations ----
    void tryToChangeSpeed();
    Routine slowlyIncreaseSpeed();
    Routine slowlyDecreaseSpeed();
    bool onundekininIcindeMi(const TrafficMover* ahead) const;
    int findLaneToSwitch();
    float getSpeed() const { return curSpeed; }
    void setSpeed(float s) { curSpeed = s; }
    void setInitSpeed(float s) { curSpeed = s; }
    void reset();
    void increaseSwitchLaneSpeed() { SWITCH_LANE_SPEED = 0.18f; }
    float getCurPosX() const;
    void tinyHitFront();
    void setPosZ(float z);
    float getPosZ() const;
    void setPosX(float x);
    void setLaneNo(int lane) { laneNo = lane; }
    int getLaneNo() const { return laneNo; }
    float getFrontLength() const { return frontLength; }
    float getBackLength() const { return backLength; }
    float getHalfWidth() const { return halfWidth; }
    int getHornType() const { return hornType; }
    Routine switchLane(int laneToSwitch);
    void setLaneSwitched(bool s) { laneSwitched = s; }
    bool getLaneSwitched() const { return laneSwitched; }
    // Lane changes are allowed exactly when `can` is 0: the high beam passes 0, a release 5.
    void setCanSwitchLane(int can) { canSwitchLane = can == 0; }
    void setSiren(bool turnOn);
    void turnOnBackFlares(bool turn);

    // Released by the spawner and not parked since.
    bool released() const { return released_; }
    void markReleased() { released_ = true; }
    TrafficCrashedMover* crashedMover() const { return crashedMover_; }
    AmbulanceController* ambulance() const { return ambulance_; }

private:
    void findPlayer();
    void setStops(bool on);

    RunCar* carMover_ = nullptr;
    RandomCarSpawner* spawner_ = nullptr;
    TrafficCrashedMover* crashedMover_ = nullptr;
    AmbulanceController* ambulance_ = nullptr;
    GameObject* signalLeft_ = nullptr;
    GameObject* signalRight_ = nullptr;
    GameObject* lightGround_ = nullptr;
    GameObject* siren_ = nullptr;
    std::vector<GameObject*> flares_;
    bool released_ = false;
};

}  // namespace dravio
