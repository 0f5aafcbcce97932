#pragma once
// CarMover: drives the player's car. Sits on the car's body (the object tagged "body"). Turns
// the steering value and the pedals into speed; moves the car down the road (+z) and across
// it (x), leans and yaws the body, keeps it between the road edges, and holds the resets that
// crash recovery uses. Its parts do the rest: the gearbox, the dashboard (needles and steering
// wheel), the high beam and horn, the backfire and the lane change.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/car/backfire.hpp"
#include "game/car/dashboard.hpp"
#include "game/car/gearbox.hpp"
#include "game/car/high_beam.hpp"
#include "game/car/lane_change.hpp"
#include "game/core/game_types.hpp"
#include "game/core/run_car.hpp"

namespace dravio {

class CarMover : public RunCar {
    DRAVIO_COMPONENT(CarMover)
public:
    // ---------------- per-car settings (set by each car template) ----------------
    float powerConstant = 1.f;          // scales the gear thresholds, gear tables and acceleration
    bool hasBlowOff = false;            // blow-off sound on every upshift
    float carWidth = 6.2f;              // half the car's width, world units
    float frontLength = 17.2f;          // car origin to front bumper, world units
    float defaultOneEgiklik = 0.f;      // resting pitch of the body, degrees
    float oneArkayaYatmaAcisi = 3.15f;  // pitch per unit of `vertical`, degrees (nose up under gas)
    float yanaYatmaKatsayisiNew = 2.f;  // roll per unit of `horizontal`, degrees
    std::string engineSound;            // engine loop clip
    float engineVolume = 0.5f;
    float extraPitch = 0.f;  // added to every engine pitch
    std::string hornSound;   // horn loop clip
    float hornPitch = 1.f;
    float cameraX = -3.8f;   // driver's eye beside the car's origin, world units
    float cameraY = 12.2f;   // driver's eye height, world units
    float cameraZMin = 0.f;  // eye distance behind the origin at rest, world units
    float cameraZMax = 0.f;  // ... and at the most, at speed
    float extraCameraDistance = 0.f;
    ObjRef wheelFL, wheelFR, wheelRL, wheelRR;
    ObjRef chaseEffect;  // object whose particle system the chase effect plays
    bool isAI = false;   // false for the player's car

    // ---------------- fixed tuning ----------------
    static constexpr float baseSpeed = 25.f;           // never braked or dragged below; speed at start
    static constexpr float maxRpm = 3000.f;            // engine speed that adds +1 to the engine pitch
    static constexpr float yanaYatmaSmooth = 10.f;     // how fast the body turns to its target, per second
    static constexpr float DONME_SABITI = 0.025f;      // yaw per unit of speed and of `horizontal`, degrees
    static constexpr float baseRpm = 0.f;              // engine speed at start and after a reset
    static constexpr float dragPerSecond = 1.5f;       // speed lost per second when not braking
    static constexpr float digitalSteerRate = 6.f;     // `horizontal` per second with the touch buttons
    static constexpr float boundaryHitLoss = 13.f;     // speed lost when scraping a road edge
    static constexpr float roadHalfWidth = 50.f;       // road centre to edge, world units
    static constexpr float burnOutAfter = 0.65f;       // seconds of gas in gear 1 before the launch burn-out
    static constexpr float burnOutMinCarSpeed = 84.f;  // speed rating above which a car can burn out
    static constexpr float sideScrapeLoss = 5.f;       // speed lost per second of a side scrape
    static constexpr float rearTapSeconds = 0.5f;      // how long a tap on a car's back lasts

    // ---------------- running state ----------------
    float sensH = 6.f;            // tilt sensitivity: full lock at 1/6 g
    float maxSpeed = 0.f;         // top speed of the picked car
    float baseStrafeSpeed = 0.f;  // sideways speed factor
    float braking = 0.f;          // speed lost per second under the brake
    bool canBurnOut = false;
    float maxAcceleration = 0.f;  // maxSpeed² / 700, speed per second in gear 1

    float curSpeed = 0.f;
    float curStrafeSpeed = 0.f;
    float horizontal = 0.f;  // steering, -1 full left .. +1 full right
    float vertical = 0.f;    // -1 braking, +1 accelerating, decays to 0 when coasting
    bool gasPressed = false, brakePressed = false;
    bool leftPressed = false, rightPressed = false;
    float timeGasPressed = 0.f;  // seconds of the current push on the gas
    bool brakeToSkid = false, leftToSkid = false, rightToSkid = false, atLaunchToSkid = false;
    bool canPlayHit = false;  // the next road-edge contact counts as a hit
    Vec3 initPos{0.f};
    float YOL_KENARINA_MESAFE = 0.f;  // farthest x from the road centre: 50 - carWidth

    float oneArkayaTilt = 0.f, yanaTilt = 0.f, donmeAcisi = 0.f, donmeTilt = 0.f;
    Quat targetRotation{1.f, 0.f, 0.f, 0.f};

    // Touch zones of the tilt scheme, pixels, fixed when the car is created.
    int halfScreenWidth = 0;
    float halfScreenHeightForBrake = 0.f;
    float halfScreenHeightForGas = 0.f;

    // What happened so far (read by the automation contract and the tests).
    int boundaryHits = 0;  // road-edge hits

    // ---------------- parts ----------------
    Gearbox gearbox;
    Dashboard dashboard;
    HighBeam highBeam;
    Backfire backfire;
    LaneChange laneChange;

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;
    void onUpdate() override;

    // ---------------- operations used by the rest of the game ----------------
    float getSpeed() const override { return curSpeed; }
    void setSpeed(float s) { curSpeed = s; }
    float getMaxSpeed() const override { return maxSpeed; }
    float getPosX() const override;
    float getPosZ() const override;
    void setPosZ(float z);
    float getHalfWidth() const override { return carWidth; }
    float getFrontLength() const { return frontLength; }
    float getHorizontal() const { return horizontal; }
    float getVertical() const { return vertical; }
    bool getBrakeToSkid() const { return brakeToSkid; }
    bool getLeftToSkid() const { return leftToSkid; }
    bool getRightToSkid() const { return rightToSkid; }
    bool getAtLaunchToSkid() const { return atLaunchToSkid; }
    bool isVisible() const;
    int getCurLaneNo() const;
    void setGasPressed(bool p) { gasPressed = p; }
    void setBrakePressed(bool p) { brakePressed = p; }
    void setLeftPressed(bool p) { leftPressed = p; }
    void setRightPressed(bool p) { rightPressed = p; }
    void turnSelektorOn(bool isOn);
    void resetCar();
    void resetPosition();
    void resetRotation();
    void resetStrafeSpeed() override { curStrafeSpeed = baseStrafeSpeed; }
    void resetEnginePitch();
    void hitBoundary();
    void goToLane(int laneNo);
    void graduallyReset();
    void playChaseEffect();
    void stopChaseEffect();
    float getRpm() const { return gearbox.curRpm; }
    float getRotX() const;
    float getRotZ() const;
    float getExtraCameraDistance() const { return extraCameraDistance; }

    // Light contacts with traffic (the collision code calls these).
    void tinyHitLeft();  // a side scrape slows the car by 5 per second of contact
    void tinyHitRight();
    void tinyHitFront();  // a tap on a car's back: TINY_HIT for half a second

    // Engine speed of the current gear at the current speed.
    float getRpmForSpeed() const;
    // The lane centres' x positions (the traffic spawner's lanes).
    static std::vector<float> getLanes();
    // Whether the start-up of the first frame has run (it does not in the menu's showroom).
    bool isStartedUp() const { return startedUp_; }

private:
    void startUp();
    void readSteering(float dt);
    void readTouchPedals();
    void pedals(float dt);
    void gears();
    void leanAndTurn(float dt);
    void move(float dt);
    void checkBoundary();
    void startGearChange(Routine r);
    GameObject* findNear(const char* name) const;

    Routine startToSkidBoth();
    Routine tinyHitFrontRoutine();

    bool startedUp_ = false;
    RoutineId gearRoutine_ = 0;
    ObjRef wheels_;  // the object of the car's WheelMover, moved right after the body
};

}  // namespace dravio
