#include "game/car/car_mover.hpp"

#include <cmath>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/car/car_links.hpp"
#include "game/car/steering_controller.hpp"
#include "game/core/game_state_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CarMover);

namespace {

using GSM = GameStateManager;

// One gear's way up and down. Thresholds are speeds before `powerConstant` is applied.
struct GearStep {
    float upAbove;     // shift up when the speed is strictly above this (0: top gear)
    float upRpm;       // engine speed the upshift drops to
    bool upBackfire;
    float downBelow;   // shift down when the speed is strictly below this (0: first gear)
    bool downBackfire;
};

// Index 0 is gear 1.
constexpr GearStep kGears[7] = {
    {50.f, 1500.f, false, 0.f, false},    // 1
    {82.f, 1700.f, true, 50.f, false},    // 2
    {105.f, 1800.f, true, 82.f, true},    // 3
    {130.f, 1890.f, true, 105.f, false},  // 4
    {150.f, 2100.f, false, 130.f, false}, // 5
    {175.f, 2400.f, false, 150.f, true},  // 6
    {0.f, 0.f, false, 175.f, true},       // 7
};

// Acceleration divisor of each gear: the higher the gear, the slower the pull.
constexpr float kGearDivisor[7] = {1.f, 1.9f, 3.6f, 6.5f, 9.5f, 13.f, 16.f};

// Engine speed per unit of speed above the gear's reference speed, and its base, per gear.
constexpr float kRpmSlope[7] = {85.f, 70.f, 70.f, 70.f, 70.f, 70.f, 70.f};
constexpr float kRpmBase[7] = {1000.f, 1600.f, 1750.f, 1800.f, 2000.f, 2400.f, 3150.f};

constexpr float kSideSpeedScale = 0.05f;        // sideways world units per second per strafe unit
constexpr float kSteerWheelLock = 50.f;         // steering-wheel degrees at full lock
constexpr float kSteerWheelFollow = 7.f;        // fraction of the gap the wheel closes, per second
constexpr float kBoundaryRearm = 1.5f;          // units back inside before the edge hits again
constexpr float kHighBeamReach = 180.f;         // how far ahead the high beam asks cars to move, units
constexpr float kLaneChangeMinDistance = 5.f;   // closer than this to the lane centre: no lane change

}  // namespace

void CarMover::fields(FieldVisitor& v) {
    v("powerConstant", powerConstant)
        .range(0.1, 10).about("scales the gear thresholds, gear tables and acceleration divisors");
    v("hasBlowOff", hasBlowOff).about("play the blow-off sound on every upshift");
    v("carWidth", carWidth).unit("world units").range(0.5, 20).about("half the car's width");
    v("frontLength", frontLength)
        .unit("world units").range(0, 100).about("distance from the car's origin to its front bumper");
    v("defaultOneEgiklik", defaultOneEgiklik).unit("degrees").range(-90, 90).about("resting pitch of the body");
    v("oneArkayaYatmaAcisi", oneArkayaYatmaAcisi)
        .unit("degrees").range(-90, 90).about("pitch per unit of vertical (nose up under gas, down under brake)");
    v("yanaYatmaKatsayisiNew", yanaYatmaKatsayisiNew)
        .unit("degrees").range(-90, 90).about("roll per unit of horizontal");
    v("engineSound", engineSound).unit("sound clip").about("engine loop handed to the sound manager");
    v("engineVolume", engineVolume).unit("0..1").range(0, 1).about("volume of the engine loop");
    v("extraPitch", extraPitch).unit("pitch").range(-3, 3).about("offset added to every engine pitch");
    v("hornSound", hornSound).unit("sound clip").about("horn loop handed to the sound manager");
    v("hornPitch", hornPitch).unit("pitch").range(0.01, 4).about("pitch of the horn loop");
    v("cameraX", cameraX)
        .unit("world units").range(-100, 100).about("driver's eye beside the car's origin (camera rig)");
    v("cameraY", cameraY).unit("world units").range(-100, 100).about("driver's eye height (camera rig)");
    v("cameraZMin", cameraZMin).unit("world units").range(-100, 100).about("eye distance behind the origin at rest");
    v("cameraZMax", cameraZMax)
        .unit("world units").range(-100, 100).about("eye distance behind the origin at top speed");
    v("extraCameraDistance", extraCameraDistance)
        .unit("world units").range(-100, 100).about("extra camera distance for this car");
    v("needleAxle", needleAxle)
        .about("\"Y\": the dashboard needles turn about their local y axis, anything else about z");
    v("needleAxleDir", needleAxleDir).range(-1, 1).about("+1 or -1: which way the dashboard needles turn");
    v("analogSpeedIndicatorAngleAtZero", analogSpeedIndicatorAngleAtZero)
        .unit("degrees").about("speed needle angle at speed 0");
    v("analogSpeedIndicatorAngleAtMax", analogSpeedIndicatorAngleAtMax)
        .unit("degrees").about("speed needle angle at full scale");
    v("maxAnalogSpeedIndicatorValue", maxAnalogSpeedIndicatorValue)
        .unit("speed units").range(0, 10000).about("full-scale speed of the speed dial");
    v("analogRpmIndicatorAngleAtZero", analogRpmIndicatorAngleAtZero)
        .unit("degrees").about("engine-speed needle angle at 0");
    v("analogRpmIndicatorAngleAtMax", analogRpmIndicatorAngleAtMax)
        .unit("degrees").about("engine-speed needle angle at full scale");
    v("maxAnalogRpmIndicatorValue", maxAnalogRpmIndicatorValue)
        .unit("rpm").range(0, 100000).about("full-scale engine speed of the dial");
    v("rpmFactor", rpmFactor).range(0, 100).about("factor applied to the engine speed before the dial");
    v("steerWheel", steerWheel).unit("object").about("the steering-wheel model");
    v("lightGround", lightGround).unit("object").about("the high beam's light pool on the road");
    v("wheelFL", wheelFL).unit("object").about("front left wheel model");
    v("wheelFR", wheelFR).unit("object").about("front right wheel model");
    v("wheelRL", wheelRL).unit("object").about("rear left wheel model");
    v("wheelRR", wheelRR).unit("object").about("rear right wheel model");
    v("chaseEffect", chaseEffect).unit("object").about("object whose particle system playChaseEffect starts and stops");
    v("isAI", isAI).about("false for the player's car, which runs the whole motion");

    v("sensH", sensH).range(0, 100).about("tilt sensitivity: full lock at 1/sensH g");
    v("speedAtGear1", speedAtGear1).unit("speed units").range(0, 1000).about("reference speed of gear 1");
    v("speedAtGear2", speedAtGear2)
        .unit("speed units").range(0, 1000).about("reference speed of gear 2 (x powerConstant)");
    v("speedAtGear3", speedAtGear3)
        .unit("speed units").range(0, 1000).about("reference speed of gear 3 (x powerConstant)");
    v("speedAtGear4", speedAtGear4)
        .unit("speed units").range(0, 1000).about("reference speed of gear 4 (x powerConstant)");
    v("speedAtGear5", speedAtGear5)
        .unit("speed units").range(0, 1000).about("reference speed of gear 5 (x powerConstant)");
    v("speedAtGear6", speedAtGear6)
        .unit("speed units").range(0, 1000).about("reference speed of gear 6 (x powerConstant)");
    v("speedAtGear7", speedAtGear7)
        .unit("speed units").range(0, 1000).about("reference speed of gear 7 (x powerConstant)");
    v("maxSpeed", maxSpeed)
        .unit("speed units").range(0, 1000).about("top speed of the picked car (from GameStateManager.carSpeed)");
    v("baseStrafeSpeed", baseStrafeSpeed)
        .unit("strafe units").range(0, 10000).about("normal sideways speed factor (from GameStateManager.carHandling)");
    v("braking", braking).unit("speed units per second").range(0, 10000).about("speed lost per second under the brake");
    v("canBurnOut", canBurnOut).about("the car may do the launch burn-out (speed rating above 84)");
    v("maxAcceleration", maxAcceleration)
        .unit("speed units per second").range(0, 100000).about("acceleration in gear 1: maxSpeed squared / 700");
    v("changeGearSpeed", changeGearSpeed)
        .unit("rpm per second").range(0, 10000000).about("engine speed dropped per second during an upshift");
    v("curSpeed", curSpeed)
        .unit("speed units").range(0, 1000).about("current forward speed (3.23 world units per second each)");
    v("curRpm", curRpm).unit("rpm").range(0, 100000).about("current engine speed");
    v("curGear", curGear).range(1, 7).about("current gear");
    v("curStrafeSpeed", curStrafeSpeed).unit("strafe units").range(0, 10000).about("current sideways speed factor");
    v("horizontal", horizontal).unit("-1..1").range(-10, 10).about("steering: -1 full left, +1 full right");
    v("vertical", vertical)
        .unit("-1..1").range(-1, 1).about("pedal state: -1 braking, +1 accelerating, decays to 0 when coasting");
    v("gasPressed", gasPressed).about("the gas is held");
    v("brakePressed", brakePressed).about("the brake is held");
    v("leftPressed", leftPressed).about("the left steering button is held");
    v("rightPressed", rightPressed).about("the right steering button is held");
    v("changingGear", changingGear).about("a gear change is in progress");
    v("timeGasPressed", timeGasPressed)
        .unit("seconds (scaled)").range(0, 1000000000).about("time the gas has been held in the current push");
    v("brakeToSkid", brakeToSkid).about("skid marks from braking");
    v("leftToSkid", leftToSkid).about("skid marks from a hard steer right (horizontal above 0.95)");
    v("rightToSkid", rightToSkid).about("skid marks from a hard steer left (horizontal below -0.95)");
    v("atLaunchToSkid", atLaunchToSkid).about("skid marks from the launch burn-out");
    v("canPlayHit", canPlayHit).about("the next road-edge contact counts as a hit");
    v("initPos", initPos).unit("world units").about("the car's position at start-up");
    v("strafing", strafing).about("a lane-change routine is running");
    v("YOL_KENARINA_MESAFE", YOL_KENARINA_MESAFE)
        .unit("world units").range(0, 1000).about("farthest x the car may go from the road centre: 50 - carWidth");
    v("oneArkayaTilt", oneArkayaTilt).unit("degrees").about("current pitch from the pedals");
    v("yanaTilt", yanaTilt).unit("degrees").about("current roll from the steering");
    v("donmeAcisi", donmeAcisi).unit("degrees").about("yaw per unit of horizontal at this speed");
    v("donmeTilt", donmeTilt).unit("degrees").about("current yaw from the steering");
    v("targetRotation", targetRotation).unit("rotation").about("the body rotation being turned towards");
    v("steerWheelAngle", steerWheelAngle).unit("degrees").about("steering-wheel angle");
    v("oldAngle", oldAngle).unit("degrees").about("steering-wheel angle at the start of its current swing");
    v("newAngle", newAngle).unit("degrees").about("steering-wheel angle at the end of its current swing");
    v("timer", timer).unit("seconds (scaled)").about("time into the steering wheel's current swing");
    v("steerwheelOffset", steerwheelOffset)
        .unit("degrees").about("steering-wheel offset added to its resting rotation");
    v("angleChangeTimer", angleChangeTimer)
        .unit("seconds (scaled)").about("time since the steering wheel's target angle last changed");
    v("rot", rot).unit("rotation").about("the steering wheel's rotation on the first frame");
    v("halfScreenWidth", halfScreenWidth).unit("pixels").about("half the screen width: left/right touch zones");
    v("halfScreenHeightForBrake", halfScreenHeightForBrake)
        .unit("pixels").about("height below which a touch brakes (tilt scheme)");
    v("halfScreenHeightForGas", halfScreenHeightForGas)
        .unit("pixels").about("height above which a touch gives gas (tilt scheme)");
    v("backfiresFired", backfiresFired).unit("count").about("gear changes that fired the backfire");
    v("boundaryHits", boundaryHits).unit("count").about("road-edge hits so far");
    v.property("curLaneNo", PropertyField("int", [this] { return Json(getCurLaneNo()); }, nullptr))
        .about("index of the traffic lane nearest to the car");
    v.property("startedUp", PropertyField("bool", [this] { return Json(startedUp_); }, nullptr))
        .about("the car has run its start-up (not in the menu scene)");
}

void CarMover::actions(ActionBinder& a) {
    a("resetCar", [this] { resetCar(); });
    a("resetPosition", [this] { resetPosition(); });
    a("resetRotation", [this] { resetRotation(); });
    a("resetStrafeSpeed", [this] { resetStrafeSpeed(); });
    a("resetEnginePitch", [this] { resetEnginePitch(); });
    a("playChaseEffect", [this] { playChaseEffect(); });
    a("stopChaseEffect", [this] { stopChaseEffect(); });
}

// ------------------------------------------------------------------ creation and start-up

void CarMover::onCreate() {
    speedAtGear1 = 25.f;
    speedAtGear2 = 50.f * powerConstant;
    speedAtGear3 = 82.f * powerConstant;
    speedAtGear4 = 105.f * powerConstant;
    speedAtGear5 = 130.f * powerConstant;
    speedAtGear6 = 150.f * powerConstant;
    speedAtGear7 = 175.f * powerConstant;

    // Touch zones of the tilt scheme: the lower left of the screen brakes, the lower right
    // accelerates.
    halfScreenWidth = Input::screenWidth() / 2;
    halfScreenHeightForBrake = Input::screenHeight() * 0.35f;
    halfScreenHeightForGas = Input::screenHeight() * 0.4f;
}

void CarMover::onStart() {
    if (GameObject* w = steerWheel.get()) rot = w->transform.localRotation();
    // The garage shows the same car standing still.
    if (world().sceneName() != "menu") startUp();
}

GameObject* CarMover::findNear(const char* name) const {
    // Our own car first, so that a second car in the scene never lends us its parts.
    GameObject& root = transform().root()->gameObject();
    if (root.name == name) return &root;
    if (GameObject* g = root.findChild(name)) return g;
    return world().find(name);
}

void CarMover::startUp() {
    needleSpeed_ = findNear("needle_speed");
    needleRpm_ = findNear("needle_rpm");
    GameObject* sc = world().find("SteeringController");
    steeringController_.reset(sc ? sc->getComponent<SteeringController>() : nullptr);
    soundManager_ = carlinks::findSoundManager();
    farLights_ = world().find("far_lights");
    {
        GameObject& root = transform().root()->gameObject();
        GameObject* s = gameObject().findChild("Spotlight");
        if (!s) s = root.findChild("Spotlight");
        spotLight_ = s;
    }
    if (!lightGround) lightGround = findNear("light_ground");

    Component* sm = soundManager_.get();
    carlinks::setCarHornSound(sm, hornSound);
    carlinks::setCarHornPitch(sm, hornPitch);
    carlinks::setCarEngineSound(sm, engineSound, false);
    carlinks::setCarEngineVolume(sm, engineVolume, false);
    carlinks::setCarEnginePitch(sm, extraPitch + 1.f, false);
    carlinks::playCarEngine(sm, false);

    changingGear = false;
    brakeToSkid = leftToSkid = rightToSkid = atLaunchToSkid = false;
    initPos = transform().position();
    curGear = 1;
    curRpm = baseRpm;
    YOL_KENARINA_MESAFE = roadHalfWidth - carWidth;

    curSpeed = baseSpeed;
    maxSpeed = GSM::getMaxSpeed();
    baseStrafeSpeed = GSM::getBaseStrafeSpeed();
    braking = GSM::getBraking();
    canBurnOut = GSM::carSpeed > burnOutMinCarSpeed;
    curStrafeSpeed = baseStrafeSpeed;
    maxAcceleration = maxSpeed * maxSpeed / 700.f;
    changeGearSpeed = maxAcceleration * 175.f;

    muzzleFlashes_.clear();
    const char* dummies[2] = {"muzzle_flash_dummy", "muzzle_flash_dummy_second"};
    for (const char* name : dummies) {
        GameObject* dummy = findNear(name);
        if (!dummy) continue;
        if (!Assets::exists("sprites/muzzle_flash")) {
            log::warn("CarMover: no backfire flash asset 'sprites/muzzle_flash'; the exhaust shows no flash");
            break;
        }
        GameObject* flash = world().instantiate("sprites/muzzle_flash", dummy->transform.position(),
                                                dummy->transform.rotation(), dummy);
        if (flash) muzzleFlashes_.push_back(flash);
    }
    startedUp_ = true;
}

// ------------------------------------------------------------------ physics step

void CarMover::onFixedUpdate() {
    if (!startedUp_) return;
    carlinks::setCarEnginePitch(soundManager_.get(), extraPitch + curRpm / maxRpm + 1.f, isAI);
    if (!isAI) readTouchPedals();
}

void CarMover::readTouchPedals() {
    if (GSM::controllerMode != ControllerMode::ANALOG || GSM::accelerationMode != AccelerationMode::MANUAL) return;
    gasPressed = false;
    brakePressed = false;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        const float x = t.position.x, y = t.position.y;
        if (x < halfScreenWidth && y < halfScreenHeightForBrake) {
            brakePressed = true;
            // Counts physics steps with the brake touched, which the HUD's brake reminder reads.
            if (GSM::gameState == GameState::RUNNING) ++GSM::timesBrakePressed;
        }
        if (x > halfScreenWidth && y < halfScreenHeightForGas) gasPressed = true;
    }
}

// ------------------------------------------------------------------ frame

void CarMover::onUpdate() {
    if (!startedUp_) return;
    const float dt = Time::deltaTime();

    if (!isAI) readSteering(dt);
    if (GSM::gameState == GameState::RUNNING) pedals(dt);

    // Rolling resistance, in every run state, so the car rolls on at base speed in the count-in.
    if (curSpeed > baseSpeed && !changingGear) curSpeed = std::max(baseSpeed, curSpeed - dragPerSecond * dt);

    gears();
    if (!changingGear) curRpm = getRpmForSpeed();
    needles();
    leanAndTurn(dt);
    move(dt);
    checkBoundary();
    steerWheelControl(dt);
}

void CarMover::readSteering(float dt) {
    switch (GSM::controllerMode) {
        case ControllerMode::ANALOG:
            horizontal = clampf(Input::acceleration().x * sensH, -1.f, 1.f);
            break;
        case ControllerMode::DIGITAL: {
            const float step = digitalSteerRate * dt;
            if (leftPressed && !rightPressed) {
                if (horizontal > -1.f) horizontal -= step;  // the last step may pass -1
            } else if (rightPressed && !leftPressed) {
                if (horizontal < 1.f) horizontal += step;
            } else if (horizontal > 0.f) {
                horizontal = std::max(0.f, horizontal - step);
            } else if (horizontal < 0.f) {
                horizontal = std::min(0.f, horizontal + step);
            }
            break;
        }
        case ControllerMode::WHEEL:
            if (SteeringController* sc = steeringController_.get()) horizontal = sc->getHorizontal();
            break;
    }
    if (GSM::accelerationMode == AccelerationMode::AUTO) gasPressed = true;
}

float CarMover::gearDivisor() const {
    const int g = std::clamp(curGear, 1, 7);
    return kGearDivisor[g - 1];
}

void CarMover::pedals(float dt) {
    if (brakePressed && curSpeed > baseSpeed) {
        vertical = -1.f;
        curSpeed = std::max(baseSpeed, curSpeed - braking * dt);
        brakeToSkid = true;
        atLaunchToSkid = false;
        timeGasPressed = 0.f;
    } else if (brakePressed) {
        vertical = 0.f;
        brakeToSkid = false;
        atLaunchToSkid = false;
        timeGasPressed = 0.f;
    } else if (gasPressed && !changingGear) {
        curSpeed += dt * maxAcceleration / (powerConstant * gearDivisor());
        if (curSpeed >= maxSpeed) curSpeed = maxSpeed;
        brakeToSkid = false;
        vertical = 1.f;
        if (canBurnOut && curGear == 1 && timeGasPressed > burnOutAfter && !atLaunchToSkid)
            startRoutine(startToSkidBoth());
        timeGasPressed += dt;
    } else {
        vertical *= 0.95f;
        brakeToSkid = false;
        atLaunchToSkid = false;
        timeGasPressed = 0.f;
    }

    // Hard steering makes the outer tyres squeal.
    if (horizontal > 0.95f) {
        leftToSkid = true;
        rightToSkid = false;
    } else {
        leftToSkid = false;
        rightToSkid = horizontal < -0.95f;
    }
}

void CarMover::startGearChange(Routine r) {
    // One gear change at a time: a new one (a downshift under the brake during an upshift)
    // takes over from the one still running.
    if (gearRoutine_) stopRoutine(gearRoutine_);
    gearRoutine_ = startRoutine(std::move(r));
}

void CarMover::gears() {
    if (curGear < 1 || curGear > 7) return;
    const GearStep& g = kGears[curGear - 1];
    if (g.upAbove > 0.f && curSpeed > g.upAbove * powerConstant) {
        curGear += 1;
        startGearChange(changeGear(g.upRpm));
        if (hasBlowOff) carlinks::playBlowOff(soundManager_.get());
        if (g.upBackfire) playMuzzle();
    } else if (g.downBelow > 0.f && curSpeed < g.downBelow * powerConstant) {
        curGear -= 1;
        startGearChange(changeGearDown(getRpmForSpeed()));
        if (g.downBackfire) playMuzzle();
    }
}

float CarMover::getRpmForSpeed() const {
    const float ref[7] = {speedAtGear1, speedAtGear2, speedAtGear3, speedAtGear4,
                          speedAtGear5, speedAtGear6, speedAtGear7};
    if (curGear < 1 || curGear > 7) return 0.f;
    const int i = curGear - 1;
    return powerConstant * kRpmSlope[i] * (curSpeed - ref[i]) + kRpmBase[i];
}

Routine CarMover::changeGear(float toRpm) {
    changingGear = true;
    while (curRpm > toRpm) {
        curRpm -= changeGearSpeed * Time::deltaTime();
        co_await NextFrame{};
    }
    changingGear = false;
}

Routine CarMover::changeGearDown(float toRpm) {
    changingGear = true;
    while (curRpm < toRpm) {
        curRpm += 0.8f * changeGearSpeed * Time::deltaTime();
        co_await NextFrame{};
    }
    changingGear = false;
}

Routine CarMover::startToSkidBoth() {
    atLaunchToSkid = true;
    co_await WaitSeconds(Random::range(0.22f, 0.45f));
    atLaunchToSkid = false;
    timeGasPressed = 0.f;
}

void CarMover::playMuzzle() {
    ++backfiresFired;
    if (!muzzleFlashes_.empty() && carlinks::playFlash(muzzleFlashes_[0].get()))
        carlinks::playBackFire(soundManager_.get());
    if (muzzleFlashes_.size() > 1) carlinks::playFlash(muzzleFlashes_[1].get());
}

void CarMover::needles() {
    const Vec3 axis = needleAxle == "Y" ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    if (GameObject* n = needleSpeed_.get(); n && maxAnalogSpeedIndicatorValue != 0.f) {
        const float a = analogSpeedIndicatorAngleAtZero + curSpeed * needleAxleDir *
                                                              (analogSpeedIndicatorAngleAtMax - analogSpeedIndicatorAngleAtZero) /
                                                              maxAnalogSpeedIndicatorValue;
        n->transform.setLocalRotation(angleAxis(a, axis));
    }
    if (GameObject* n = needleRpm_.get(); n && maxAnalogRpmIndicatorValue != 0.f) {
        const float a = analogRpmIndicatorAngleAtZero + rpmFactor * needleAxleDir * curRpm *
                                                            (analogRpmIndicatorAngleAtMax - analogRpmIndicatorAngleAtZero) /
                                                            maxAnalogRpmIndicatorValue;
        n->transform.setLocalRotation(angleAxis(a, axis));
    }
}

void CarMover::leanAndTurn(float dt) {
    const bool sideHit = GSM::carHitState == CarHitState::TINY_HIT_SIDE;
    oneArkayaTilt = vertical * oneArkayaYatmaAcisi;
    yanaTilt = horizontal * yanaYatmaKatsayisiNew;
    donmeAcisi = curSpeed * DONME_SABITI;
    donmeTilt = sideHit ? 0.f : horizontal * donmeAcisi;
    targetRotation = quatFromEuler(Vec3(defaultOneEgiklik - oneArkayaTilt, donmeTilt, yanaTilt));
    // A side scrape holds the body as the hit left it.
    if (!sideHit) transform().setRotation(slerpClamped(transform().rotation(), targetRotation, dt * yanaYatmaSmooth));
}

void CarMover::move(float dt) {
    // The yaw is only for show: the car always travels straight down the road.
    transform().translate(Vec3(horizontal * kSideSpeedScale * curStrafeSpeed * dt, 0.f, curSpeed * dt * speedFactor));
}

void CarMover::checkBoundary() {
    const float m = YOL_KENARINA_MESAFE;
    Vec3 p = transform().localPosition();
    if (!canPlayHit && p.x > kBoundaryRearm - m && p.x < m - kBoundaryRearm) canPlayHit = true;
    if (p.x > m) {
        p.x = m;
    } else if (p.x < -m) {
        p.x = -m;
    } else {
        return;
    }
    transform().setLocalPosition(p);
    if (canPlayHit) {
        canPlayHit = false;
        hitBoundary();
    }
}

void CarMover::hitBoundary() {
    ++boundaryHits;
    carlinks::playRandomHit(soundManager_.get());
    curSpeed = std::max(baseSpeed, curSpeed - boundaryHitLoss);
}

void CarMover::steerWheelControl(float dt) {
    // A little restless play in the driver's hands, so the wheel never looks frozen.
    if (angleChangeTimer < 0.f) {
        steerwheelOffset = Random::range(-0.4f, 0.4f);
        angleChangeTimer += Random::range(0.2f, 1.f);
    }
    timer += kSteerWheelFollow * dt;
    newAngle = oldAngle + (horizontal * kSteerWheelLock + steerwheelOffset - oldAngle) * clamp01(timer);
    steerWheelAngle = newAngle;
    if (GameObject* w = steerWheel.get()) w->transform.setLocalRotation(rot * angleAxis(steerWheelAngle, Vec3(0, 1, 0)));
    oldAngle = steerWheelAngle;
    timer = 0.f;
    angleChangeTimer -= dt;
}

// ------------------------------------------------------------------ operations

float CarMover::getPosX() const { return transform().position().x; }
float CarMover::getPosZ() const { return transform().position().z; }
void CarMover::setPosZ(float z) { transform().setPositionZ(z); }
float CarMover::getRotX() const { return transform().rotation().x; }
float CarMover::getRotZ() const { return transform().rotation().z; }

bool CarMover::isVisible() const { return carlinks::rendererVisible(&gameObject()); }

std::vector<float> CarMover::getLanes() { return carlinks::lanes(); }

int CarMover::getCurLaneNo() const {
    const std::vector<float> lanes = getLanes();
    const float x = getPosX();
    float best = 999.f;
    int lane = 0;
    for (size_t i = 0; i < lanes.size(); ++i) {
        const float d = std::fabs(x - lanes[i]);
        if (d < best) {  // strictly closer: a tie keeps the lower lane
            best = d;
            lane = static_cast<int>(i);
        }
    }
    return lane;
}

void CarMover::goToLane(int laneNo) {
    if (strafing) return;
    const std::vector<float> lanes = getLanes();
    if (laneNo < 0 || laneNo >= static_cast<int>(lanes.size())) {
        log::error("CarMover: no lane {} to change into ({} lanes)", laneNo, lanes.size());
        return;
    }
    const float d = lanes[static_cast<size_t>(laneNo)] - getPosX();
    if (std::fabs(d) > kLaneChangeMinDistance) startRoutine(playStrafeCar(std::fabs(d), d > 0.f ? 1 : -1));
}

Routine CarMover::playStrafeCar(float amount, int direction) {
    strafing = true;
    const float goal = getPosX() + amount * static_cast<float>(direction);
    float remaining = amount;
    while (true) {
        const float dt = Time::deltaTime();
        if (remaining < curSpeed / 35.f + 5.2f) {
            // Nearly there: let the steering come back, and stop once it swings past centre.
            if (horizontal < 0.f) {
                strafing = false;
                horizontal = 0.f;
                co_return;
            }
            horizontal -= 17.f * static_cast<float>(direction) * dt;
        } else {
            horizontal = clampf(horizontal + 4.f * static_cast<float>(direction) * dt, -1.f, 1.f);
            remaining = direction > 0 ? goal - getPosX() : getPosX() - goal;
        }
        co_await NextFrame{};
    }
}

void CarMover::turnSelektorOn(bool isOn) { startRoutine(selektorRoutine(isOn)); }

Routine CarMover::selektorRoutine(bool isOn) {
    if (GSM::selektorEnabled) {
        carlinks::setRendererEnabled(farLights_.get(), isOn);
        if (GameObject* g = lightGround.get()) g->setActive(isOn);
        carlinks::setLightEnabled(spotLight_.get(), isOn);
    }
    if (GSM::hornEnabled) {
        if (isOn)
            carlinks::playCarHorn(soundManager_.get());
        else
            carlinks::stopCarHorn(soundManager_.get());
    }
    if (!isOn) co_return;
    // Flashing the car ahead makes it give way after a moment's thought.
    CompRef<Component> ahead = carlinks::trafficAhead(getCurLaneNo(), getPosZ(), getFrontLength(), 10.f, 1.f, kHighBeamReach);
    if (!ahead || carlinks::trafficLaneSwitched(ahead.get())) co_return;
    co_await WaitSeconds(Random::range(0.3f, 0.5f));
    if (ahead) carlinks::trafficGiveWay(ahead.get());
}

void CarMover::resetCar() {
    resetPosition();
    GSM::carHitState = CarHitState::NONE;
    curSpeed = baseSpeed;
    curStrafeSpeed = baseStrafeSpeed;
    curRpm = baseRpm;
    curGear = 1;
    carlinks::resetCarSounds(soundManager_.get());
}

void CarMover::resetPosition() {
    // Back on the road centre, a little ahead of the camera so that the player sees the car.
    GameObject* cam = world().findByComponent("CameraShakerMover");
    if (!cam) cam = world().findWithTag("MainCamera");
    Vec3 p = transform().position();
    p.x = 0.f;
    if (cam) p.z = cam->transform.position().z + 78.f;
    transform().setPosition(p);
}

void CarMover::resetRotation() { transform().setRotation(identityQuat()); }

void CarMover::resetEnginePitch() { carlinks::setCarEnginePitch(soundManager_.get(), extraPitch + 1.f, false); }

void CarMover::graduallyReset() {
    const float dt = Time::deltaTime();
    if (getPosZ() < initPos.z) setPosZ(getPosZ() + 0.001f * dt);
    if (curSpeed < baseSpeed) curSpeed += dt;
}

void CarMover::tinyHitLeft() { curSpeed -= sideScrapeLoss * Time::deltaTime(); }
void CarMover::tinyHitRight() { curSpeed -= sideScrapeLoss * Time::deltaTime(); }

void CarMover::tinyHitFront() { startRoutine(tinyHitFrontRoutine()); }

Routine CarMover::tinyHitFrontRoutine() {
    if (GSM::carHitState == CarHitState::TINY_HIT) co_return;
    GSM::carHitState = CarHitState::TINY_HIT;
    co_await WaitSeconds(rearTapSeconds);
    GSM::carHitState = CarHitState::NONE;
}

void CarMover::playChaseEffect() { carlinks::setParticlesPlaying(chaseEffect.get(), true); }
void CarMover::stopChaseEffect() { carlinks::setParticlesPlaying(chaseEffect.get(), false); }

}  // namespace dravio
