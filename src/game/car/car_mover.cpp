#include "game/car/car_mover.hpp"

#include <cmath>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/camera_shaker_mover.hpp"
#include "game/car/sprite_manager.hpp"
#include "game/car/steering_controller.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/traffic/traffic_mover.hpp"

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

// Plays a backfire flash (the flash player on `flash` or its children); false if it has none.
bool playFlash(GameObject* flash) {
    if (flash)
        if (auto* sp = flash->getComponentInChildren<SpriteManager>(true)) {
            sp->Play();
            return true;
        }
    return false;
}

}  // namespace

void CarMover::fields(FieldVisitor& v) {
    v("powerConstant", powerConstant);
    v("hasBlowOff", hasBlowOff);
    v("carWidth", carWidth);
    v("frontLength", frontLength);
    v("defaultOneEgiklik", defaultOneEgiklik);
    v("oneArkayaYatmaAcisi", oneArkayaYatmaAcisi);
    v("yanaYatmaKatsayisiNew", yanaYatmaKatsayisiNew);
    v("engineSound", engineSound);
    v("engineVolume", engineVolume);
    v("extraPitch", extraPitch);
    v("hornSound", hornSound);
    v("hornPitch", hornPitch);
    v("cameraX", cameraX);
    v("cameraY", cameraY);
    v("cameraZMin", cameraZMin);
    v("cameraZMax", cameraZMax);
    v("extraCameraDistance", extraCameraDistance);
    v("needleAxle", needleAxle);
    v("needleAxleDir", needleAxleDir);
    v("analogSpeedIndicatorAngleAtZero", analogSpeedIndicatorAngleAtZero);
    v("analogSpeedIndicatorAngleAtMax", analogSpeedIndicatorAngleAtMax);
    v("maxAnalogSpeedIndicatorValue", maxAnalogSpeedIndicatorValue);
    v("analogRpmIndicatorAngleAtZero", analogRpmIndicatorAngleAtZero);
    v("analogRpmIndicatorAngleAtMax", analogRpmIndicatorAngleAtMax);
    v("maxAnalogRpmIndicatorValue", maxAnalogRpmIndicatorValue);
    v("rpmFactor", rpmFactor);
    v("steerWheel", steerWheel);
    v("lightGround", lightGround);
    v("wheelFL", wheelFL);
    v("wheelFR", wheelFR);
    v("wheelRL", wheelRL);
    v("wheelRR", wheelRR);
    v("chaseEffect", chaseEffect);
    v("isAI", isAI);

    v("sensH", sensH);
    v("speedAtGear1", speedAtGear1);
    v("speedAtGear2", speedAtGear2);
    v("speedAtGear3", speedAtGear3);
    v("speedAtGear4", speedAtGear4);
    v("speedAtGear5", speedAtGear5);
    v("speedAtGear6", speedAtGear6);
    v("speedAtGear7", speedAtGear7);
    v("maxSpeed", maxSpeed);
    v("baseStrafeSpeed", baseStrafeSpeed);
    v("braking", braking);
    v("canBurnOut", canBurnOut);
    v("maxAcceleration", maxAcceleration);
    v("changeGearSpeed", changeGearSpeed);
    v("curSpeed", curSpeed);
    v("curRpm", curRpm);
    v("curGear", curGear);
    v("curStrafeSpeed", curStrafeSpeed);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("gasPressed", gasPressed);
    v("brakePressed", brakePressed);
    v("leftPressed", leftPressed);
    v("rightPressed", rightPressed);
    v("changingGear", changingGear);
    v("timeGasPressed", timeGasPressed);
    v("brakeToSkid", brakeToSkid);
    v("leftToSkid", leftToSkid);
    v("rightToSkid", rightToSkid);
    v("atLaunchToSkid", atLaunchToSkid);
    v("canPlayHit", canPlayHit);
    v("initPos", initPos);
    v("strafing", strafing);
    v("YOL_KENARINA_MESAFE", YOL_KENARINA_MESAFE);
    v("oneArkayaTilt", oneArkayaTilt);
    v("yanaTilt", yanaTilt);
    v("donmeAcisi", donmeAcisi);
    v("donmeTilt", donmeTilt);
    v("targetRotation", targetRotation);
    v("steerWheelAngle", steerWheelAngle);
    v("oldAngle", oldAngle);
    v("newAngle", newAngle);
    v("timer", timer);
    v("steerwheelOffset", steerwheelOffset);
    v("angleChangeTimer", angleChangeTimer);
    v("rot", rot);
    v("halfScreenWidth", halfScreenWidth);
    v("halfScreenHeightForBrake", halfScreenHeightForBrake);
    v("halfScreenHeightForGas", halfScreenHeightForGas);
    v("backfiresFired", backfiresFired);
    v("boundaryHits", boundaryHits);
    v.property("curLaneNo", PropertyField("int", [this] { return Json(getCurLaneNo()); }, nullptr));
    v.property("startedUp", PropertyField("bool", [this] { return Json(startedUp_); }, nullptr));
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
    serviceAppeared();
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
    farLights_ = world().find("far_lights");
    {
        GameObject& root = transform().root()->gameObject();
        GameObject* s = gameObject().findChild("Spotlight");
        if (!s) s = root.findChild("Spotlight");
        spotLight_ = s;
    }
    if (!lightGround) lightGround = findNear("light_ground");

    if (SoundManager* sm = services().sound()) {
        sm->setCarHornSound(hornSound);
        sm->setCarHornPitch(hornPitch);
        sm->setCarEngineSound(engineSound, false);
        sm->setCarEngineVolume(engineVolume, false);
        sm->setCarEnginePitch(extraPitch + 1.f, false);
        sm->playCarEngine(false);
    }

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
    if (SoundManager* sm = services().sound()) sm->setCarEnginePitch(extraPitch + curRpm / maxRpm + 1.f, isAI);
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
            if (SteeringController* sc = services().steering()) horizontal = sc->getHorizontal();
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
        if (hasBlowOff)
            if (SoundManager* sm = services().sound()) sm->playBlowOff();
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
    if (!muzzleFlashes_.empty() && playFlash(muzzleFlashes_[0].get()))
        if (SoundManager* sm = services().sound()) sm->playBackFire();
    if (muzzleFlashes_.size() > 1) playFlash(muzzleFlashes_[1].get());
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
    if (SoundManager* sm = services().sound()) sm->playRandomHit();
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

bool CarMover::isVisible() const {
    for (auto* r : gameObject().getComponentsInChildren<MeshRenderer>())
        if (r->isVisible()) return true;
    return false;
}

std::vector<float> CarMover::getLanes() {
    if (RandomCarSpawner* sp = services().spawner()) return sp->getLanes();
    return {};
}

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
        if (GameObject* f = farLights_.get())
            if (auto* r = f->getComponent<MeshRenderer>()) r->setEnabled(isOn);
        if (GameObject* g = lightGround.get()) g->setActive(isOn);
        if (GameObject* s = spotLight_.get())
            if (auto* l = s->getComponent<Light>()) l->setEnabled(isOn);
    }
    if (GSM::hornEnabled)
        if (SoundManager* sm = services().sound()) {
            if (isOn)
                sm->playCarHorn();
            else
                sm->stopCarHorn();
        }
    if (!isOn) co_return;
    // Flashing the car ahead makes it give way after a moment's thought.
    RandomCarSpawner* sp = services().spawner();
    CompRef<TrafficMover> ahead(
        sp ? sp->getTrafficAhead(getCurLaneNo(), getPosZ(), getFrontLength(), 10.f, 1.f, kHighBeamReach) : nullptr);
    if (!ahead || ahead->getLaneSwitched()) co_return;
    co_await WaitSeconds(Random::range(0.3f, 0.5f));
    if (TrafficMover* tm = ahead.get()) {
        tm->increaseSwitchLaneSpeed();
        tm->setCanSwitchLane(0);
    }
}

void CarMover::resetCar() {
    resetPosition();
    GSM::carHitState = CarHitState::NONE;
    curSpeed = baseSpeed;
    curStrafeSpeed = baseStrafeSpeed;
    curRpm = baseRpm;
    curGear = 1;
    if (SoundManager* sm = services().sound()) {
        sm->resetCarHornSound();
        sm->resetOurAmbulanceSiren();
        sm->resetCarEngineSound(false);
    }
}

void CarMover::resetPosition() {
    // Back on the road centre, a little ahead of the camera so that the player sees the car.
    CameraShakerMover* rig = services().cameraRig();
    GameObject* cam = rig ? &rig->gameObject() : world().findWithTag("MainCamera");
    Vec3 p = transform().position();
    p.x = 0.f;
    if (cam) p.z = cam->transform.position().z + 78.f;
    transform().setPosition(p);
}

void CarMover::resetRotation() { transform().setRotation(identityQuat()); }

void CarMover::resetEnginePitch() {
    if (SoundManager* sm = services().sound()) sm->setCarEnginePitch(extraPitch + 1.f, false);
}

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

void CarMover::playChaseEffect() {
    if (GameObject* go = chaseEffect.get())
        if (auto* ps = go->getComponent<ParticleSystem>()) ps->play();
}
void CarMover::stopChaseEffect() {
    if (GameObject* go = chaseEffect.get())
        if (auto* ps = go->getComponent<ParticleSystem>()) ps->stop();
}

}  // namespace dravio
