/*
 * Drives the car: it turns steering and pedal input into speed, gear, engine speed, body lean and
 * position, and offers operations that reset, bump or query the car. Neither update does anything
 * until startUp has run, which the menu scene skips. Within a frame the order is steering, pedals
 * and drag, gears and engine speed, lean, movement, road edge, and last the steering wheel and the
 * wheels, each step using what the earlier ones left. The fixed update sets the engine pitch and
 * reads the touch pedals. Hits are shared with the collision code through
 * GameStateManager::carHitState.
 */
#include "game/car/car_mover.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/camera_shaker_mover.hpp"
#include "game/car/steering_controller.hpp"
#include "game/car/wheel_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/core/units.hpp"
#include "game/traffic/random_car_spawner.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CarMover);

namespace {

using GSM = GameStateManager;

constexpr float kSideSpeedScale = 0.05f;  // sideways world units per second per strafe unit
constexpr float kBoundaryRearm = 1.5f;    // units back inside before the edge hits again

}  // namespace

void CarMover::fields(FieldVisitor& v) {
    v("powerConstant", powerConstant)
        .range(0.1, 10)
        .about("scales the gear thresholds, gear tables and acceleration divisors");
    v("hasBlowOff", hasBlowOff).about("play the blow-off sound on every upshift");
    v("carWidth", carWidth).unit("world units").range(0.5, 20).about("half the car's width");
    v("frontLength", frontLength)
        .unit("world units")
        .range(0, 100)
        .about("distance from the car's origin to its front bumper");
    v("defaultOneEgiklik", defaultOneEgiklik).unit("degrees").range(-90, 90).about("resting pitch of the body");
    v("oneArkayaYatmaAcisi", oneArkayaYatmaAcisi)
        .unit("degrees")
        .range(-90, 90)
        .about("pitch per unit of vertical (nose up under gas, down under brake)");
    v("yanaYatmaKatsayisiNew", yanaYatmaKatsayisiNew)
        .unit("degrees")
        .range(-90, 90)
        .about("roll per unit of horizontal");
    v("engineSound", engineSound).unit("sound clip").about("engine loop handed to the sound manager");
    v("engineVolume", engineVolume).unit("0..1").range(0, 1).about("volume of the engine loop");
    v("extraPitch", extraPitch).unit("pitch").range(-3, 3).about("offset added to every engine pitch");
    v("hornSound", hornSound).unit("sound clip").about("horn loop handed to the sound manager");
    v("hornPitch", hornPitch).unit("pitch").range(0.01, 4).about("pitch of the horn loop");
    v("cameraX", cameraX)
        .unit("world units")
        .range(-100, 100)
        .about("driver's eye beside the car's origin (camera rig)");
    v("cameraY", cameraY).unit("world units").range(-100, 100).about("driver's eye height (camera rig)");
    v("cameraZMin", cameraZMin).unit("world units").range(-100, 100).about("eye distance behind the origin at rest");
    v("cameraZMax", cameraZMax)
        .unit("world units")
        .range(-100, 100)
        .about("eye distance behind the origin at top speed");
    v("extraCameraDistance", extraCameraDistance)
        .unit("world units")
        .range(-100, 100)
        .about("extra camera distance for this car");
    v("needleAxle", dashboard.needleAxle)
        .about("\"Y\": the dashboard needles turn about their local y axis, anything else about z");
    v("needleAxleDir", dashboard.needleAxleDir).range(-1, 1).about("+1 or -1: which way the dashboard needles turn");
    v("analogSpeedIndicatorAngleAtZero", dashboard.analogSpeedIndicatorAngleAtZero)
        .unit("degrees")
        .about("speed needle angle at speed 0");
    v("analogSpeedIndicatorAngleAtMax", dashboard.analogSpeedIndicatorAngleAtMax)
        .unit("degrees")
        .about("speed needle angle at full scale");
    v("maxAnalogSpeedIndicatorValue", dashboard.maxAnalogSpeedIndicatorValue)
        .unit("speed units")
        .range(0, 10000)
        .about("full-scale speed of the speed dial");
    v("analogRpmIndicatorAngleAtZero", dashboard.analogRpmIndicatorAngleAtZero)
        .unit("degrees")
        .about("engine-speed needle angle at 0");
    v("analogRpmIndicatorAngleAtMax", dashboard.analogRpmIndicatorAngleAtMax)
        .unit("degrees")
        .about("engine-speed needle angle at full scale");
    v("maxAnalogRpmIndicatorValue", dashboard.maxAnalogRpmIndicatorValue)
        .unit("rpm")
        .range(0, 100000)
        .about("full-scale engine speed of the dial");
    v("rpmFactor", dashboard.rpmFactor).range(0, 100).about("factor applied to the engine speed before the dial");
    v("steerWheel", dashboard.steerWheel).unit("object").about("the steering-wheel model");
    v("lightGround", highBeam.lightGround).unit("object").about("the high beam's light pool on the road");
    v("wheelFL", wheelFL).unit("object").about("front left wheel model");
    v("wheelFR", wheelFR).unit("object").about("front right wheel model");
    v("wheelRL", wheelRL).unit("object").about("rear left wheel model");
    v("wheelRR", wheelRR).unit("object").about("rear right wheel model");
    v("chaseEffect", chaseEffect).unit("object").about("object whose particle system playChaseEffect starts and stops");
    v("isAI", isAI).about("false for the player's car, which runs the whole motion");

    v("sensH", sensH).range(0, 100).about("tilt sensitivity: full lock at 1/sensH g");
    // Gear n sits at index n - 1 of speedAtGear, while curGear counts from 1.
    v("speedAtGear1", gearbox.speedAtGear[0]).unit("speed units").range(0, 1000).about("reference speed of gear 1");
    v("speedAtGear2", gearbox.speedAtGear[1])
        .unit("speed units")
        .range(0, 1000)
        .about("reference speed of gear 2 (x powerConstant)");
    v("speedAtGear3", gearbox.speedAtGear[2])
        .unit("speed units")
        .range(0, 1000)
        .about("reference speed of gear 3 (x powerConstant)");
    v("speedAtGear4", gearbox.speedAtGear[3])
        .unit("speed units")
        .range(0, 1000)
        .about("reference speed of gear 4 (x powerConstant)");
    v("speedAtGear5", gearbox.speedAtGear[4])
        .unit("speed units")
        .range(0, 1000)
        .about("reference speed of gear 5 (x powerConstant)");
    v("speedAtGear6", gearbox.speedAtGear[5])
        .unit("speed units")
        .range(0, 1000)
        .about("reference speed of gear 6 (x powerConstant)");
    v("speedAtGear7", gearbox.speedAtGear[6])
        .unit("speed units")
        .range(0, 1000)
        .about("reference speed of gear 7 (x powerConstant)");
    v("maxSpeed", maxSpeed)
        .unit("speed units")
        .range(0, 1000)
        .about("top speed of the picked car (from GameStateManager.carSpeed)");
    v("baseStrafeSpeed", baseStrafeSpeed)
        .unit("strafe units")
        .range(0, 10000)
        .about("normal sideways speed factor (from GameStateManager.carHandling)");
    v("braking", braking).unit("speed units per second").range(0, 10000).about("speed lost per second under the brake");
    v("canBurnOut", canBurnOut).about("the car may do the launch burn-out (speed rating above 84)");
    v("maxAcceleration", maxAcceleration)
        .unit("speed units per second")
        .range(0, 100000)
        .about("acceleration in gear 1: maxSpeed squared / 700");
    v("changeGearSpeed", gearbox.changeGearSpeed)
        .unit("rpm per second")
        .range(0, 10000000)
        .about("engine speed dropped per second during an upshift");
    v("curSpeed", curSpeed)
        .unit("speed units")
        .range(0, 1000)
        .about("current forward speed (3.23 world units per second each)");
    v("curRpm", gearbox.curRpm).unit("rpm").range(0, 100000).about("current engine speed");
    v("curGear", gearbox.curGear).range(1, 7).about("current gear");
    v("curStrafeSpeed", curStrafeSpeed).unit("strafe units").range(0, 10000).about("current sideways speed factor");
    v("horizontal", horizontal).unit("-1..1").range(-10, 10).about("steering: -1 full left, +1 full right");
    v("vertical", vertical)
        .unit("-1..1")
        .range(-1, 1)
        .about("pedal state: -1 braking, +1 accelerating, decays to 0 when coasting");
    v("gasPressed", gasPressed).about("the gas is held");
    v("brakePressed", brakePressed).about("the brake is held");
    v("leftPressed", leftPressed).about("the left steering button is held");
    v("rightPressed", rightPressed).about("the right steering button is held");
    v("changingGear", gearbox.changingGear).about("a gear change is in progress");
    v("timeGasPressed", timeGasPressed)
        .unit("seconds (scaled)")
        .range(0, 1000000000)
        .about("time the gas has been held in the current push");
    v("brakeToSkid", brakeToSkid).about("skid marks from braking");
    v("leftToSkid", leftToSkid).about("skid marks from a hard steer right (horizontal above 0.95)");
    v("rightToSkid", rightToSkid).about("skid marks from a hard steer left (horizontal below -0.95)");
    v("atLaunchToSkid", atLaunchToSkid).about("skid marks from the launch burn-out");
    v("canPlayHit", canPlayHit).about("the next road-edge contact counts as a hit");
    v("initPos", initPos).unit("world units").about("the car's position at start-up");
    v("strafing", laneChange.strafing).about("a lane-change routine is running");
    v("YOL_KENARINA_MESAFE", YOL_KENARINA_MESAFE)
        .unit("world units")
        .range(0, 1000)
        .about("farthest x the car may go from the road centre: 50 - carWidth");
    v("oneArkayaTilt", oneArkayaTilt).unit("degrees").about("current pitch from the pedals");
    v("yanaTilt", yanaTilt).unit("degrees").about("current roll from the steering");
    v("donmeAcisi", donmeAcisi).unit("degrees").about("yaw per unit of horizontal at this speed");
    v("donmeTilt", donmeTilt).unit("degrees").about("current yaw from the steering");
    v("targetRotation", targetRotation).unit("rotation").about("the body rotation being turned towards");
    v("steerWheelAngle", dashboard.steerWheelAngle).unit("degrees").about("steering-wheel angle");
    v("oldAngle", dashboard.oldAngle).unit("degrees").about("steering-wheel angle at the start of its current swing");
    v("newAngle", dashboard.newAngle).unit("degrees").about("steering-wheel angle at the end of its current swing");
    v("timer", dashboard.timer).unit("seconds (scaled)").about("time into the steering wheel's current swing");
    v("steerwheelOffset", dashboard.steerwheelOffset)
        .unit("degrees")
        .about("steering-wheel offset added to its resting rotation");
    v("angleChangeTimer", dashboard.angleChangeTimer)
        .unit("seconds (scaled)")
        .about("time since the steering wheel's target angle last changed");
    v("rot", dashboard.rot).unit("rotation").about("the steering wheel's rotation on the first frame");
    v("halfScreenWidth", halfScreenWidth).unit("pixels").about("half the screen width: left/right touch zones");
    v("halfScreenHeightForBrake", halfScreenHeightForBrake)
        .unit("pixels")
        .about("height below which a touch brakes (tilt scheme)");
    v("halfScreenHeightForGas", halfScreenHeightForGas)
        .unit("pixels")
        .about("height above which a touch gives gas (tilt scheme)");
    v("backfiresFired", backfire.backfiresFired).unit("count").about("gear changes that fired the backfire");
    v("boundaryHits", boundaryHits).unit("count").about("road-edge hits so far");
    // Worked out from the car's x at each read, so no stored lane number can go stale.
    v.property("curLaneNo", PropertyField(
                                "int", [this] { return Json(getCurLaneNo()); }, nullptr))
        .about("index of the traffic lane nearest to the car");
    v.property("startedUp", PropertyField(
                                "bool", [this] { return Json(startedUp_); }, nullptr))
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
    serviceAppeared();
    // This call takes powerConstant as it stands at creation, whereas check, rpmForSpeed and
    // peakRpm are handed the current value each time.
    gearbox.setUp(powerConstant);

    // Touch zones of the tilt scheme: the lower left of the screen brakes, the lower right
    // accelerates.
    halfScreenWidth = Input::screenWidth() / 2;
    // On a screen 500 pixels high the brake zone reaches up to 175 and the gas zone up to 200.
    halfScreenHeightForBrake = Input::screenHeight() * 0.35f;
    halfScreenHeightForGas = Input::screenHeight() * 0.4f;
}

void CarMover::onStart() {
    // Runs in the garage as well; the rest of the set-up is left to startUp, and without it both
    // updates return at once.
    dashboard.holdWheel();
    // The garage shows the same car standing still.
    if (world().sceneName() != "menu") startUp();
}

GameObject* CarMover::findNear(const char* name) const {
    // Our own car first, so that a second car in the scene never lends us its parts.
    GameObject& root = transform().root()->gameObject();
    if (root.name == name) return &root;
    if (GameObject* g = root.findChild(name)) return g;
    // Last resort for parts that do not hang under this car's root, such as those placed directly
    // in the scene.
    return world().find(name);
}

void CarMover::startUp() {
    {
        GameObject& root = transform().root()->gameObject();
        // The spotlight is looked for under this object first and then under the whole car,
        // because the CarMover need not sit on the root.
        GameObject* s = gameObject().findChild("Spotlight");
        if (!s) s = root.findChild("Spotlight");
        highBeam.setUp(world().find("far_lights"), s);
    }
    // A light pool that was set through the field wins over the lookup by name.
    if (!highBeam.lightGround) highBeam.lightGround = findNear("light_ground");

    if (SoundManager* sm = services().sound()) {
        sm->car.setCarHornSound(hornSound);
        sm->car.setCarHornPitch(hornPitch);
        sm->car.setCarEngineSound(engineSound, false);
        sm->car.setCarEngineVolume(engineVolume, false);
        sm->car.setCarEnginePitch(extraPitch + 1.f, false);
        sm->car.playCarEngine(false);
    }

    gearbox.changingGear = false;
    brakeToSkid = leftToSkid = rightToSkid = atLaunchToSkid = false;
    initPos = transform().position();
    gearbox.curGear = 1;
    gearbox.curRpm = baseRpm;
    // carWidth is half the car's width, so at this x the car's side meets the edge of the road: a
    // half width of 4 gives 50 - 4 = 46.
    YOL_KENARINA_MESAFE = roadHalfWidth - carWidth;

    curSpeed = baseSpeed;
    // Has to be read before the lines below that build on it: the acceleration, through it the
    // gear-change speed, and the full scale of the dashboard's engine-speed dial.
    maxSpeed = GSM::getMaxSpeed();
    baseStrafeSpeed = GSM::getBaseStrafeSpeed();
    braking = GSM::getBraking();
    canBurnOut = GSM::carSpeed > burnOutMinCarSpeed;
    curStrafeSpeed = baseStrafeSpeed;
    // Grows with the square of the top speed: 210 gives 44100 / 700 = 63 speed units per second,
    // and the next line turns that into a drop of 63 * 175 = 11025 rpm per second during an
    // upshift.
    maxAcceleration = maxSpeed * maxSpeed / 700.f;
    gearbox.changeGearSpeed = maxAcceleration * 175.f;
    dashboard.setUp(findNear("needle_speed"), findNear("needle_rpm"), Gearbox::peakRpm(powerConstant, maxSpeed));

    backfire.setUp(findNear("muzzle_flash_dummy"), findNear("muzzle_flash_dummy_second"));
    {
        GameObject& root = transform().root()->gameObject();
        WheelMover* wm = root.getComponent<WheelMover>();
        // The whole car is searched when the root itself carries no WheelMover. A car without one
        // still drives, as onUpdate skips the wheels then.
        if (!wm) wm = root.getComponentInChildren<WheelMover>(true);
        if (wm) {
            wheels_ = &wm->gameObject();
            wm->drivenBy(&gameObject());
        }
    }
    // Set last, so that neither update runs on half-filled state.
    startedUp_ = true;
}

// ------------------------------------------------------------------ physics step

void CarMover::onFixedUpdate() {
    if (!startedUp_) return;
    // The pitch is extraPitch + 1 at no engine speed and extraPitch + 2 at maxRpm, on the same
    // base as the resting pitch that resetEnginePitch sets.
    if (SoundManager* sm = services().sound())
        sm->car.setCarEnginePitch(extraPitch + gearbox.curRpm / maxRpm + 1.f, isAI);
    if (!isAI) readTouchPedals();
}

void CarMover::readTouchPedals() {
    // Touch zones apply to tilt steering with manual gas. In the other schemes the flags keep what
    // the buttons last set.
    if (GSM::controllerMode != ControllerMode::ANALOG || GSM::accelerationMode != AccelerationMode::MANUAL) return;
    // Both flags are rebuilt from the current touches at each step, so lifting a finger releases
    // its pedal without any release event.
    gasPressed = false;
    brakePressed = false;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        const float x = t.position.x, y = t.position.y;
        // On a screen 1000 by 500 a touch at (200, 100) brakes and one at (800, 100) gives gas;
        // one at x = 500 exactly does neither. Two fingers can set both flags, and pedals then
        // lets the brake win.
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
    // Outside a running game the pedals have no effect, but steering, gears and movement below
    // still go on.
    if (GSM::gameState == GameState::RUNNING) pedals(dt);

    // Rolling resistance, in every run state, so the car rolls on at base speed in the count-in.
    if (curSpeed > baseSpeed && !gearbox.changingGear) curSpeed = std::max(baseSpeed, curSpeed - dragPerSecond * dt);

    // Comes after the speed changes, so that a shift is judged on this frame's speed.
    gears();
    // During a gear change the gear routine owns curRpm; writing it from the speed here would
    // overwrite the routine's sweep.
    if (!gearbox.changingGear) gearbox.curRpm = getRpmForSpeed();
    dashboard.showNeedles(curSpeed, gearbox.curRpm);
    leanAndTurn(dt);
    move(dt);
    // Must follow move, so that a car carried past the edge is put back in the same frame.
    checkBoundary();
    dashboard.turnWheel(horizontal, dt);
    // The wheels and the shadow go where the body is now, in this same frame.
    if (GameObject* g = wheels_.get())
        if (WheelMover* wm = g->getComponent<WheelMover>()) wm->follow();
}

void CarMover::readSteering(float dt) {
    switch (GSM::controllerMode) {
        // The sensitivity sets how much tilt means full lock: with sensH at 2, half a g gives 1
        // and anything stronger is clamped.
        case ControllerMode::ANALOG: horizontal = clampf(Input::acceleration().x * sensH, -1.f, 1.f); break;
        case ControllerMode::DIGITAL: {
            // The buttons do not set the steering at once but move it at digitalSteerRate: a rate
            // of 3 with dt 0.02 changes it by 0.06 a frame.
            const float step = digitalSteerRate * dt;
            if (leftPressed && !rightPressed) {
                if (horizontal > -1.f) horizontal -= step;  // the last step may pass -1
            } else if (rightPressed && !leftPressed) {
                if (horizontal < 1.f) horizontal += step;
            } else if (horizontal > 0.f) {
                // With neither button held, or both, the wheel returns to the centre. The max, and
                // the min in the branch below, stop it at exactly 0 instead of letting it swing
                // past and back.
                horizontal = std::max(0.f, horizontal - step);
            } else if (horizontal < 0.f) {
                horizontal = std::min(0.f, horizontal + step);
            }
            break;
        }
        case ControllerMode::WHEEL:
            // With no steering controller in the scene, horizontal keeps its last value.
            if (SteeringController* sc = services().steering()) horizontal = sc->getHorizontal();
            break;
    }
    // Repeated each frame, so a gas release in between does not last. The brake still works,
    // because pedals tests it first.
    if (GSM::accelerationMode == AccelerationMode::AUTO) gasPressed = true;
}

void CarMover::pedals(float dt) {
    // The brake is tested before the gas and wins when both are held. It slows the car to
    // baseSpeed and no further.
    if (brakePressed && curSpeed > baseSpeed) {
        vertical = -1.f;
        curSpeed = std::max(baseSpeed, curSpeed - braking * dt);
        brakeToSkid = true;
        atLaunchToSkid = false;
        timeGasPressed = 0.f;
    } else if (brakePressed) {
        // The car is already at its lowest driving speed, so braking changes nothing more: the
        // body levels out and the brake skid marks end.
        vertical = 0.f;
        brakeToSkid = false;
        atLaunchToSkid = false;
        timeGasPressed = 0.f;
    } else if (gasPressed && !gearbox.changingGear) {
        // With a maxAcceleration of 63, a powerConstant of 1 and a gear divisor of 2, the gain is
        // 31.5 speed units per second, or 0.63 in a frame of 0.02 seconds.
        curSpeed += dt * maxAcceleration / (powerConstant * gearbox.divisor());
        if (curSpeed >= maxSpeed) curSpeed = maxSpeed;
        brakeToSkid = false;
        vertical = 1.f;
        // The flag test stops a second burn-out from starting while one is marked as running.
        // timeGasPressed has to pass burnOutAfter in one unbroken push, since braking, coasting
        // and a gear change reset it.
        if (canBurnOut && gearbox.curGear == 1 && timeGasPressed > burnOutAfter && !atLaunchToSkid)
            startRoutine(startToSkidBoth());
        timeGasPressed += dt;
    } else {
        // Reached when coasting and also when the gas is held during a gear change. The pedals
        // then add no speed, the nose settles back gradually, and the launch timer starts over.
        vertical *= 0.95f;
        brakeToSkid = false;
        atLaunchToSkid = false;
        timeGasPressed = 0.f;
    }

    // Hard steering makes the outer tyres squeal.
    if (horizontal > 0.95f) {
        // A full steer to the right marks the left tyres, and one to the left marks the right
        // tyres; up to 0.95 either way there are no marks from steering.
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
    // The old routine has to be stopped before this line, because overwriting the handle would
    // leave no way to reach it.
    gearRoutine_ = startRoutine(std::move(r));
}

// Asks the gearbox whether this speed calls for a shift and starts the matching routine, which
// moves the engine speed towards the target that the gearbox gave. The blow-off sound belongs to
// upshifts alone.
void CarMover::gears() {
    const Gearbox::Shift shift = gearbox.check(curSpeed, powerConstant);
    if (shift.kind == Gearbox::Shift::Up) {
        startGearChange(gearbox.changeUp(shift.toRpm));
        if (hasBlowOff)
            if (SoundManager* sm = services().sound()) sm->effects.playBlowOff();
    } else if (shift.kind == Gearbox::Shift::Down) {
        startGearChange(gearbox.changeDown(shift.toRpm));
    }
    // Read outside the branches, because the gearbox reports the backfire as a flag of its own,
    // apart from the direction of the shift.
    if (shift.backfire) backfire.fire();
}

float CarMover::getRpmForSpeed() const { return gearbox.rpmForSpeed(curSpeed, powerConstant); }

Routine CarMover::startToSkidBoth() {
    atLaunchToSkid = true;
    // The burn-out lasts a random time within this range, so launches differ a little. Braking or
    // coasting can end the marks earlier by clearing the flag.
    co_await WaitSeconds(Random::range(0.22f, 0.45f));
    atLaunchToSkid = false;
    // Makes the next burn-out wait for a full burnOutAfter of gas again, instead of following this
    // one at once while the car is still in gear 1.
    timeGasPressed = 0.f;
}

void CarMover::leanAndTurn(float dt) {
    const bool sideHit = GSM::carHitState == CarHitState::TINY_HIT_SIDE;
    oneArkayaTilt = vertical * oneArkayaYatmaAcisi;
    yanaTilt = horizontal * yanaYatmaKatsayisiNew;
    // The yaw grows with speed: the same steering turns the nose twice as far at 200 as at 100.
    donmeAcisi = curSpeed * DONME_SABITI;
    donmeTilt = sideHit ? 0.f : horizontal * donmeAcisi;
    // The pitch is subtracted because a smaller angle lifts the nose: full gas with a factor of 2
    // and a resting pitch of 0 gives -2 degrees. The turn below covers a share of the remaining
    // angle, a tenth with dt 0.02 and a smoothing of 5, and the clamp keeps a long frame from
    // turning past the target.
    targetRotation = quatFromEuler(Vec3(defaultOneEgiklik - oneArkayaTilt, donmeTilt, yanaTilt));
    // A side scrape holds the body as the hit left it.
    if (!sideHit) transform().setRotation(slerpClamped(transform().rotation(), targetRotation, dt * yanaYatmaSmooth));
}

// Sideways pace depends on the steering and the strafe factor, not on the forward speed: full lock
// with a factor of 600 gives 600 * 0.05 = 30 world units per second. Forward, each speed unit is
// worth kSpeedUnit world units per second.
void CarMover::move(float dt) {
    // The yaw is only for show: the car always travels straight down the road.
    transform().translate(Vec3(horizontal * kSideSpeedScale * curStrafeSpeed * dt, 0.f, curSpeed * dt * kSpeedUnit));
}

void CarMover::checkBoundary() {
    const float m = YOL_KENARINA_MESAFE;
    Vec3 p = transform().localPosition();
    // A hit counts again only after the car has come clear of the edge. With a limit of 46 it must
    // be inside 44.5 on both sides; without this gap, steering against the edge would cost speed
    // and play a sound frame after frame.
    if (!canPlayHit && p.x > kBoundaryRearm - m && p.x < m - kBoundaryRearm) canPlayHit = true;
    if (p.x > m) {
        p.x = m;
    } else if (p.x < -m) {
        p.x = -m;
    } else {
        return;
    }
    // Reached just when x was clamped. The position is corrected on each such frame, even when the
    // contact no longer counts as a hit.
    transform().setLocalPosition(p);
    if (canPlayHit) {
        canPlayHit = false;
        hitBoundary();
    }
}

void CarMover::hitBoundary() {
    ++boundaryHits;
    if (SoundManager* sm = services().sound()) sm->effects.playRandomHit();
    // The loss stops at baseSpeed, so touching the road's edge cannot by itself bring the car down
    // to the collision detector's low-speed reset from a higher speed than that.
    curSpeed = std::max(baseSpeed, curSpeed - boundaryHitLoss);
}

// ------------------------------------------------------------------ operations

float CarMover::getPosX() const { return transform().position().x; }
float CarMover::getPosZ() const { return transform().position().z; }
void CarMover::setPosZ(float z) { transform().setPositionZ(z); }
// This and getRotZ return raw components of the rotation quaternion, not angles in degrees.
float CarMover::getRotX() const { return transform().rotation().x; }
float CarMover::getRotZ() const { return transform().rotation().z; }

bool CarMover::isVisible() const {
    // One visible renderer anywhere on the car is enough; a car with no renderers counts as not
    // visible.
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
    // Lanes 999 or more units away are not considered. With lanes at -30, -10, 10 and 30 and the
    // car at 4, the distances are 34, 14, 6 and 26, so the result is 2. With no lanes it is 0, the
    // same as for the first lane.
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

void CarMover::goToLane(int laneNo) { laneChange.goToLane(*this, laneNo); }

void CarMover::turnSelektorOn(bool isOn) { startRoutine(highBeam.switchTo(*this, isOn)); }

// Shared by the low-speed reset and the crash recovery in CarCollisionDetector. Clearing the hit
// state matters here, because a leftover TINY_HIT_SIDE would keep leanAndTurn from turning the
// body.
void CarMover::resetCar() {
    resetPosition();
    GSM::carHitState = CarHitState::NONE;
    curSpeed = baseSpeed;
    curStrafeSpeed = baseStrafeSpeed;
    gearbox.curRpm = baseRpm;
    gearbox.curGear = 1;
    if (SoundManager* sm = services().sound()) {
        sm->car.resetCarHornSound();
        sm->ambient.resetOurAmbulanceSiren();
        sm->car.resetCarEngineSound(false);
    }
}

void CarMover::resetPosition() {
    // Back on the road centre, a little ahead of the camera so that the player sees the car.
    CameraShakerMover* rig = services().cameraRig();
    // The rig's position is preferred, and the tagged camera stands in when there is no rig. With
    // neither, z stays as it is and the car just moves to the centre.
    GameObject* cam = rig ? &rig->gameObject() : world().findWithTag("MainCamera");
    Vec3 p = transform().position();
    p.x = 0.f;
    // The height is kept. The gap of 78 is not lasting: once the car is no longer crashed, the
    // camera rig's distance correction works it off.
    if (cam) p.z = cam->transform.position().z + 78.f;
    transform().setPosition(p);
}

void CarMover::resetRotation() { transform().setRotation(identityQuat()); }

void CarMover::resetEnginePitch() {
    if (SoundManager* sm = services().sound()) sm->car.setCarEnginePitch(extraPitch + 1.f, false);
}

void CarMover::graduallyReset() {
    const float dt = Time::deltaTime();
    if (getPosZ() < initPos.z) setPosZ(getPosZ() + 0.001f * dt);
    if (curSpeed < baseSpeed) curSpeed += dt;
}

// Scaled by frame time, because the collision detector repeats the call while the scrape lasts.
// There is no floor at baseSpeed, so a long scrape can take the car below the detector's minimum
// speed, which resets it.
void CarMover::tinyHitLeft() { curSpeed -= sideScrapeLoss * Time::deltaTime(); }
void CarMover::tinyHitRight() { curSpeed -= sideScrapeLoss * Time::deltaTime(); }

void CarMover::tinyHitFront() { startRoutine(tinyHitFrontRoutine()); }

Routine CarMover::tinyHitFrontRoutine() {
    // A second tap within the wait returns here, so it neither restarts nor lengthens the hit.
    if (GSM::carHitState == CarHitState::TINY_HIT) co_return;
    GSM::carHitState = CarHitState::TINY_HIT;
    co_await WaitSeconds(rearTapSeconds);
    GSM::carHitState = CarHitState::NONE;
}

// Does nothing when no effect object is set or when it has no particle system, so cars without a
// chase effect need no special case.
void CarMover::playChaseEffect() {
    if (GameObject* go = chaseEffect.get())
        if (auto* ps = go->getComponent<ParticleSystem>()) ps->play();
}
void CarMover::stopChaseEffect() {
    if (GameObject* go = chaseEffect.get())
        if (auto* ps = go->getComponent<ParticleSystem>()) ps->stop();
}

}  // namespace dravio
