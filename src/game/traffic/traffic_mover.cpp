/*
 * Drives a pool car on two clocks. onUpdate() moves it along z and now and then tries a random
 * speed change; onFixedUpdate() compares it with the player and the car ahead, and from that
 * brakes, scores a close pass, starts a lane change, blinks or parks the car. curSpeed is shared:
 * braking, the speed routines, the hit state and the car behind all write it, so a routine must
 * expect it to change between its steps. reset() is the way back to the pool and hands the car to
 * the spawner.
 */
#include "game/traffic/traffic_mover.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/run_car.hpp"
#include "game/core/run_hud.hpp"
#include "game/core/scene_services.hpp"
#include "game/core/units.hpp"
#include "game/traffic/ambulance_controller.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/traffic/traffic_crashed_mover.hpp"
#include "game/vehicle/signal_blinker.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(TrafficMover);

namespace {
constexpr float kCloseMargin = 10.f;    // a pass within this many units of touching is close
constexpr float kPassedBy = -15.f;      // the player is this far past the car's origin
constexpr float kFrontBehind = -25.f;   // ...and the car's front is no further behind than this
constexpr float kRewardBehind = -35.f;  // the reward comes once the car is this far behind
constexpr float kRewardSpeed = 100.f;   // only passes above this speed count
constexpr float kBrakeShare = 0.6f;     // braking force per unit of own speed, per second
constexpr float kKeepBelowAhead = 3.f;  // braking stops this far below the car ahead
constexpr float kDropInside = 6.f;      // a car overlapping the one ahead drops this far below it
constexpr float kPushAhead = 5.f;       // the car ahead is nudged up by this much
constexpr float kStandstill = 5.f;      // at or below this speed a car blinks out
constexpr float kOffRoadX = 40.f;       // beyond this |x| a car blinks out
constexpr float kSwitchPoint = 4.5f;    // the car counts in the new lane this far from the old centre
constexpr float kLaneFreeBehind = -55.f, kLaneFreeAhead = 110.f;  // target lane must be free here
constexpr float kAheadFrom = 1.f, kAheadTo = 140.f;               // window in which the car ahead is looked for
}  // namespace

void TrafficMover::fields(FieldVisitor& v) {
    v("halfWidth", halfWidth).unit("world units").range(0, 100).about("half the car's width");
    v("frontLength", frontLength).unit("world units").range(0, 100).about("car origin to front bumper");
    v("backLength", backLength).unit("world units").range(0, 100).about("car origin to rear bumper");
    v("hornType", hornType).range(1, 3).about("horn family when hit: 1 car, 2 minibus, 3 truck");
    v("isSpeedy", isSpeedy).about("always released at speed 105");
    v("isAmbulance", isAmbulance).about("carries a light bar and a siren");
    v("isBig", isBig).about("lorry or bus: released only into lanes 2 and 3");
    v("finishPos", finishPos)
        .unit("world units")
        .range(-10000, 0)
        .about("parked again once this far behind the player (negative z distance)");
    v("curSpeed", curSpeed).unit("speed units").range(0, 1000).about("current speed");
    v("laneNo", laneNo).unit("lane").range(0, 3).about("the lane the car counts as being in");
    v("laneSwitched", laneSwitched).about("a lane change is running");
    v("canSwitchLane", canSwitchLane).about("the car may start a lane change");
    v("SWITCH_LANE_SPEED", SWITCH_LANE_SPEED)
        .unit("world units per second per speed unit")
        .range(0, 10)
        .about("sideways speed of a lane change; 0.1, 0.18 after the player's headlight flash");
    v("MAX_FREN_GUCU", MAX_FREN_GUCU)
        .unit("speed units per second")
        .about("largest braking force so far; never lowered");
    v("isStopsOn", isStopsOn).about("stop lamps lit by this car's own braking");
    v("slowingDown", slowingDown).about("a slow-down routine is running");
    v("intervalForTryChangeSpeed", intervalForTryChangeSpeed)
        .unit("seconds (scaled)")
        .range(0.001, 3600)
        .about("time between random speed changes");
    v("distanceToCar", distanceToCar).unit("world units").about("own z - player z, refreshed every physics step");
    v("gectiGitti", gectiGitti).about("the player has passed this car");
    v("yakinGecti", yakinGecti).about("the player passed it closely");
    v("wowScored", wowScored).about("the close-pass reward for it has been given");
    v("blinkCarOn", blinker.blinkCarOn).about("the car is blinking out");
    v("curBlinkNo", blinker.curBlinkNo).unit("count").about("toggles done in the current blink-out");
}

// Called again at each physics step until the player is found; after that the cached pointer ends
// it at once.
void TrafficMover::findPlayer() {
    if (carMover_) return;
    carMover_ = services().runCar();
    if (carMover_) carHalfWidth = carMover_->getHalfWidth();
}

void TrafficMover::onCreate() {
    initRot = transform().rotation();
    blinker.blinkCarOn = false;
    gectiGitti = false;
    GameObject& me = gameObject();
    signalLeft_ = me.findChild("signal_left");
    signalRight_ = me.findChild("signal_right");
    lightGround_ = me.findChild("tr_light_ground");
    crashedMover_ = me.getComponent<TrafficCrashedMover>();
    spawner_ = services().spawner();
    blinker.setRenderers(me.getComponentsInChildren<MeshRenderer>(true));
    for (const char* n : {"left_flare", "right_flare", "left_flare_mirror", "right_flare_mirror"})
        if (GameObject* f = me.findChild(n)) flares_.push_back(f);
    // Has to follow the loop above: with flares_ still empty it would switch nothing off.
    turnOnBackFlares(false);
    findPlayer();
    if (isAmbulance) {
        ambulance_ = me.getComponentInChildren<AmbulanceController>(true);
        siren_ = me.findChild("siren");
        if (!ambulance_) log::warn("{}: an emergency car without an AmbulanceController", me.name);
        SoundManager* sm = services().sound();
        if (auto* src = sm && siren_ ? siren_->getComponent<AudioSource>() : nullptr)
            sm->ambient.setAudioAmbulanceSiren(src);
    }
}

void TrafficMover::onStart() {
    setStops(false);
    turnOnBackFlares(false);
    // Parked until the spawner releases it (a release in the same frame wins).
    if (!released_) setEnabled(false);
}

void TrafficMover::onUpdate() {
    const float dt = Time::deltaTime();
    Vec3 p = transform().position();
    p.z += dt * curSpeed * kSpeedUnit;
    transform().setPosition(p);
    timerForChangeSpeed += dt;
    if (timerForChangeSpeed > intervalForTryChangeSpeed) {
        tryToChangeSpeed();
        timerForChangeSpeed = 0.f;
    }
}

// Pulls speeds towards the middle: below 50 the car can only speed up, from 105 on it can only
// slow down. Between 50 and 80 speeding up is twice as likely as slowing down, and from 80 to 105
// both are equally likely. Up and down are never both set, so one call starts one routine at most.
void TrafficMover::tryToChangeSpeed() {
    bool up = false, down = false;
    if (curSpeed < 50.f) {
        up = Random::range(0, 3) < 2;
    } else if (curSpeed < 80.f) {
        const int r = Random::range(0, 5);
        up = r < 2;
        down = r == 2;
    } else if (curSpeed < 105.f) {
        const int r = Random::range(0, 4);
        up = r == 0;
        down = r == 1;
    } else {
        down = Random::range(0, 2) == 0;
    }
    if (up) startRoutine(slowlyIncreaseSpeed());
    if (down) startRoutine(slowlyDecreaseSpeed());
}

// The target is fixed at the start, so 60 climbs to 65 in five steps of 0.35 s, about 1.75 s. Lit
// stop lamps end the climb early, which keeps it from working against braking.
Routine TrafficMover::slowlyIncreaseSpeed() {
    const float target = curSpeed + 5.f;
    while (curSpeed < target && !isStopsOn) {
        curSpeed += 1.f;
        co_await WaitSeconds(0.35);
    }
}

Routine TrafficMover::slowlyDecreaseSpeed() {
    slowingDown = true;
    const float target = curSpeed - 5.f;
    // Braking in onFixedUpdate() may lower curSpeed during a wait, and the loop then ends sooner.
    // The lamps are lit again at each step because the car-ahead check may have put them out
    // meanwhile.
    while (curSpeed > target) {
        setStops(true);
        isStopsOn = true;
        curSpeed -= 1.f;
        co_await WaitSeconds(0.25);
    }
    setStops(false);
    isStopsOn = false;
    slowingDown = false;
}

// True once this front bumper reaches the rear bumper ahead, touching included. At z 100 with a
// front of 10 and a car at z 118 with a back of 10, 110 >= 108 holds. A null car gives false.
bool TrafficMover::onundekininIcindeMi(const TrafficMover* ahead) const {
    return ahead && getPosZ() + frontLength >= ahead->getPosZ() - ahead->backLength;
}

// The outer lanes have one neighbour. An inner lane can come back as itself, which the caller
// takes as no change; it draws again at the next step.
int TrafficMover::findLaneToSwitch() {
    if (laneNo == 0) return 1;
    if (laneNo == 3) return 2;
    return laneNo - Random::range(-1, 2);
}

void TrafficMover::onFixedUpdate() {
    findPlayer();
    if (!carMover_ || !spawner_) return;
    const float dt = Time::deltaTime();

    // 1. where we are against the player
    carPosZ = carMover_->getPosZ();
    myPosZ = getPosZ();
    distanceToCar = myPosZ - carPosZ;
    const float playerSpeed = carMover_->getSpeed();

    // 2. close pass: side by side, within a hand's width of touching
    if (playerSpeed > kRewardSpeed && !gectiGitti && myPosZ > 0.f && distanceToCar < kPassedBy) {
        xFark = std::fabs(getCurPosX() - carMover_->getPosX());
        // With a frontLength of 10 the pass can be noticed while the car is between 15 and 35
        // units behind the player. The flags are raised for a close pass only, so a car too far to
        // the side is tested again until it leaves that window.
        if (xFark < halfWidth + carHalfWidth + kCloseMargin && distanceToCar + frontLength > kFrontBehind) {
            gectiGitti = true;
            yakinGecti = true;
        }
    }

    // 3. the reward, once per release
    if (!wowScored && distanceToCar < kRewardBehind && !(crashedMover_ && crashedMover_->enabled()) &&
        GameStateManager::carState == CarState::GOING && yakinGecti) {
        if (RunHud* hud = services().hud()) hud->playWow(getCurPosX(), playerSpeed);
        if (SoundManager* sm = services().sound()) sm->effects.playTrafficPass();
        wowScored = true;
    }

    // 4. keep the distance to the car ahead
    aheadTraffic = spawner_->getTrafficAhead(laneNo, myPosZ, frontLength, backLength, kAheadFrom, kAheadTo);
    if (aheadTraffic) {
        const float a = aheadTraffic->getSpeed();
        if (onundekininIcindeMi(aheadTraffic)) {
            // Overlapping cars skip the gradual braking: behind a car doing 60 the speed drops to
            // 54 at once, so the gap opens again.
            curSpeed = a - kDropInside;
        } else {
            FREN_GUCU = curSpeed * kBrakeShare;
            MAX_FREN_GUCU = std::max(MAX_FREN_GUCU, FREN_GUCU);
            // At 100 behind a car doing 60, a step of 0.02 s takes off at least 1.2 and gives 98.8
            // or less, with 57 as the floor. The outer min keeps a slower car from being pulled up
            // to that floor: at 50 it stays at 50. The largest force is used, and reset() leaves
            // it alone, so braking does not fade as the car slows.
            curSpeed = std::min(curSpeed, std::max(a - kKeepBelowAhead, curSpeed - MAX_FREN_GUCU * dt));
            if (a < curSpeed) {
                setStops(true);
                isStopsOn = true;
                if (Random::range(0, 3) == 0) aheadTraffic->setSpeed(a + kPushAhead);
            } else if (isStopsOn) {
                setStops(false);
                isStopsOn = false;
            }
        }
    } else if (isStopsOn && !slowingDown) {
        setStops(false);
        isStopsOn = false;
    }

    // 5. pull out after the player's high beam, when the lane beside is free
    if (!laneSwitched && distanceToCar < kLaneChangeReach && canSwitchLane) {
        const int lane = findLaneToSwitch();
        // A negative speed is read as no car in the window, so the lane counts as free from 55
        // units behind to 110 ahead.
        if (lane != laneNo && spawner_->getTrafficSpeedAheadV2(lane, myPosZ, frontLength, backLength, kLaneFreeBehind,
                                                               kLaneFreeAhead) < 0.f)
            startRoutine(switchLane(lane));
    }

    // 6. stopped or off the road: blink out
    const float x = getCurPosX();
    // Off the road this runs at each step, but start() does not restart a blink that is already
    // going. The hazard lamps go out as the blink begins.
    if ((!blinker.blinkCarOn && curSpeed <= kStandstill) || x > kOffRoadX || x < -kOffRoadX) {
        blinker.start();
        if (crashedMover_) crashedMover_->turnSignalsOn(false);
    }

    // 7. blinking
    if (blinker.step(dt)) {
        reset();
        // myPosZ still holds the place before parking, so going on could make step 8 reset the car
        // a second time.
        return;
    }

    // 8. left behind or run away
    if (myPosZ < carPosZ + finishPos || myPosZ - carPosZ > kFarAhead) reset();
}

Routine TrafficMover::switchLane(int laneToSwitch) {
    // laneSwitched keeps step 5 from starting a second change over this one. canSwitchLane is used
    // up here, even when the lanes turn out to be invalid, so another change needs a new
    // permission.
    laneSwitched = true;
    canSwitchLane = false;
    const std::vector<float> lanes = spawner_ ? spawner_->getLanes() : std::vector<float>{};
    if (laneNo < 0 || laneNo >= static_cast<int>(lanes.size()) || laneToSwitch < 0 ||
        laneToSwitch >= static_cast<int>(lanes.size())) {
        log::error("{}: lane change from {} to {} with {} lanes", gameObject().name, laneNo, laneToSwitch,
                   lanes.size());
        laneSwitched = false;
        co_return;
    }
    const float L = lanes[laneNo];
    const float target = lanes[laneToSwitch];
    // Relies on x rising with the lane number; otherwise the end test below would hold at once and
    // the car would not move over.
    const bool toLeft = laneToSwitch < laneNo;
    GameObject* signal = toLeft ? signalLeft_ : signalRight_;
    SignalBlinker::switchLamp(signal, true);
    for (;;) {
        const float x = getCurPosX();
        // The z test ends the change for a car that was parked halfway, as it then stands at
        // -2000. The x test passes at or beyond the target, so the car may come to rest up to one
        // step past the lane centre.
        if (getPosZ() <= -50.f || (toLeft ? x <= target : x >= target)) break;
        const float step = curSpeed * SWITCH_LANE_SPEED * Time::deltaTime();
        const float nx = toLeft ? x - step : x + step;
        setPosX(nx);
        // With the old centre at 10, a move to the right changes laneNo once x passes 14.5, and
        // step 4 then watches the new lane. L was read before the loop because lanes[laneNo] means
        // the new lane from here on.
        if (toLeft ? nx < L - kSwitchPoint : nx > L + kSwitchPoint) laneNo = laneToSwitch;
        co_await NextFrame{};
    }
    SignalBlinker::switchLamp(signal, false);
    laneSwitched = false;
    canSwitchLane = false;
}

void TrafficMover::setSiren(bool turnOn) {
    if (ambulance_) ambulance_->setSirenOn(turnOn);
    if (turnOn) {
        if (auto* src = siren_ ? siren_->getComponent<AudioSource>() : nullptr) {
            // The source is enabled before it plays, and below it is stopped before it is
            // disabled.
            src->setEnabled(true);
            src->play();
        }
        if (ambulance_) ambulance_->startRoutine(ambulance_->runSiren());
    } else {
        if (auto* src = siren_ ? siren_->getComponent<AudioSource>() : nullptr) {
            src->stop();
            src->setEnabled(false);
        }
    }
}

void TrafficMover::turnOnBackFlares(bool turn) {
    for (GameObject* f : flares_) f->setActive(turn);
}

void TrafficMover::reset() {
    // A car can be parked in the middle of a blink, with its body hidden; without this it would be
    // released invisible.
    blinker.showAll();
    if (auto* r = lightGround_ ? lightGround_->getComponent<MeshRenderer>() : nullptr) r->setEnabled(false);
    isStopsOn = false;
    gectiGitti = false;
    yakinGecti = false;
    wowScored = false;
    blinker.clear();
    transform().setRotation(initRot);
    setPosZ(kParkedZ);
    if (crashedMover_) {
        crashedMover_->turnSignalsOn(false);
        crashedMover_->turnStopsOn(false);
        crashedMover_->setEnabled(false);
    }
    findPlayer();
    if (carMover_) carMover_->resetStrafeSpeed();
    // Only a car that is still enabled is handed back, so a reset() on a parked one does not give
    // it to the spawner twice.
    if (enabled()) {
        setEnabled(false);
        released_ = false;
        if (spawner_) spawner_->disableTraffic(this);
    }
    if (isAmbulance) setSiren(false);
    // Takes back the faster 0.18 set by increaseSwitchLaneSpeed(), so the next release starts with
    // the normal rate.
    SWITCH_LANE_SPEED = 0.1f;
    turnOnBackFlares(false);
}

float TrafficMover::getCurPosX() const { return transform().position().x; }
float TrafficMover::getPosZ() const { return transform().position().z; }
void TrafficMover::setPosZ(float z) { transform().setPositionZ(z); }
void TrafficMover::setPosX(float x) { transform().setPositionX(x); }
void TrafficMover::tinyHitFront() { transform().setPositionZ(getPosZ() - 1.f); }

// Switches the lamps only; callers keep isStopsOn in step themselves. A car without a
// TrafficCrashedMover has no lamps to switch here.
void TrafficMover::setStops(bool on) {
    if (crashedMover_) crashedMover_->turnStopsOn(on);
}

}  // namespace dravio
