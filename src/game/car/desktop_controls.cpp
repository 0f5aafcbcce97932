/*
 * Polls keyboard and controller each frame and replays them as touches or button messages,
 * depending on the current control scheme. What was sent last is remembered, so presses and
 * releases go out only when something changes, and each release takes the same way as its press.
 * The wheel thumb is the exception: its touch is sent again every frame while it is down.
 * onDisable lets go of whatever is still held. A separate routine, started in onStart, fades out
 * the help label.
 */
#include "game/car/desktop_controls.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/widget.hpp"
#include "game/car/car_controls.hpp"
#include "game/car/steering_controller.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(DesktopControls);

namespace {
constexpr float kStickDeadZone = 0.5f;  // stick travel that presses a touch-scheme button
}

void DesktopControls::fields(FieldVisitor& v) {
    v("tiltSensitivity", tiltSensitivity)
        .range(0, 100)
        .about("steering sensitivity of the arrows and the stick (1 = full lock in ~0.14 s)");
    v("triggerThreshold", triggerThreshold)
        .unit("0..1")
        .range(0, 1)
        .about("how far a trigger is pulled before it counts as a pedal");
    v("wheelThumbSpeed", wheelThumbSpeed)
        .unit("wheel radii per second")
        .range(0, 1000)
        .about("how fast the arrows slide the wheel thumb");
    v("helpSeconds", helpSeconds)
        .unit("seconds (real)")
        .range(0, 3600)
        .about("how long the controls help stays on screen");
    v("helpLabel", helpLabel)
        .unit("object name")
        .about("the label that shows the controls help, when the scene has one");
}

void DesktopControls::onStart() {
    // The sensitivity is handed over once, here; a later change of the field is not passed on by
    // this component.
    if (Engine::exists())
        if (auto* in = Engine::get().system<InputSystem>()) in->setTiltSensitivity(tiltSensitivity);
    if (world().find(helpLabel)) startRoutine(fadeHelp());
}

Routine DesktopControls::fadeHelp() {
    constexpr float kFadeSeconds = 1.f;  // the last second of the help fades out
    // With helpSeconds at 6 the label stays for 5 seconds and fades during the sixth. Below 1
    // there is no wait, but the fade still takes its full second.
    co_await WaitRealSeconds(std::max(0.f, helpSeconds - kFadeSeconds));
    // Looked up only after the wait, since the label may have gone in the meantime. A label
    // without a Widget skips the fade and is simply switched off.
    ObjRef label = world().find(helpLabel);
    Widget* widget = label ? label->getComponent<Widget>() : nullptr;
    const float from = widget ? widget->alpha : 1.f;
    for (float t = 0.f; widget && label && t < kFadeSeconds; t += Time::unscaledDeltaTime()) {
        widget->alpha = from * (1.f - t / kFadeSeconds);
        co_await NextFrame{};
    }
    if (label) label->setActive(false);
}

void DesktopControls::releasePedal(Pedal& p, int finger, void (*send)(bool)) {
    const Vec2 anywhere(0.f);
    // Goes by the recorded route, not the current scheme, so a pedal pressed as a touch is also
    // lifted as one. With Route::None nothing is sent.
    if (p.route == Route::Touch) {
        Input::touchEvent(finger, anywhere, TouchPhase::Ended);
    } else if (p.route == Route::Button) {
        send(false);
    }
    p.route = Route::None;
}

void DesktopControls::pedal(Pedal& p, bool held, bool asTouch, int finger, Vec2 zonePixel, void (*send)(bool)) {
    const Route want = !held ? Route::None : (asTouch ? Route::Touch : Route::Button);
    if (want == p.route) return;
    // Also reached when the scheme changes under a held pedal: the old press ends first, then the
    // new kind begins, so the two never overlap.
    releasePedal(p, finger, send);
    if (want == Route::Touch) {
        Input::touchEvent(finger, zonePixel, TouchPhase::Began);
    } else if (want == Route::Button) {
        send(true);
    }
    p.route = want;
}

void DesktopControls::wheelThumb(float target, float dt) {
    SteeringController* sc = services().steering();
    const float step = wheelThumbSpeed * dt;
    // Landing exactly on the target within one step avoids jitter around it and lets the offset
    // reach a true 0, which the test below relies on. At 4 radii per second and dt 0.02 a step is
    // 0.08, so centre to rim takes 13 frames.
    wheelOffset_ =
        std::fabs(target - wheelOffset_) <= step ? target : wheelOffset_ + (target > wheelOffset_ ? step : -step);
    // After the arrow is let go the finger stays down while the thumb slides back, and lifts only
    // once it is centred.
    const bool wanted = sc && (target != 0.f || wheelOffset_ != 0.f);
    if (!wanted) {
        if (wheelTouch_) Input::touchEvent(kWheelFinger, Vec2(0.f), TouchPhase::Ended);
        wheelTouch_ = false;
        if (!sc) wheelOffset_ = 0.f;
        return;
    }
    const Vec2 centre = sc->wheelCentrePixels();
    const Vec2 at(centre.x + wheelOffset_ * sc->wheelRadiusPixels(), centre.y);
    // The first frame must be Began and later ones Moved under the same finger id; wheelTouch_
    // tells them apart.
    Input::touchEvent(kWheelFinger, at, wheelTouch_ ? TouchPhase::Moved : TouchPhase::Began);
    wheelTouch_ = true;
}

void DesktopControls::onUpdate() {
    using GSM = GameStateManager;
    const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
    const bool pedalZones =
        GSM::controllerMode == ControllerMode::ANALOG && GSM::accelerationMode == AccelerationMode::MANUAL;

    // Key and trigger are equal: the pedal stays down until both are let go.
    const bool gas = Input::getKey("up") || Input::controllerAxis("righttrigger") > triggerThreshold;
    const bool brake = Input::getKey("down") || Input::controllerAxis("lefttrigger") > triggerThreshold;
    // Fingers in the middle of the pedal zones: lower right is the gas, lower left the brake.
    pedal(gas_, gas, pedalZones, kGasFinger, Vec2(w * 0.75f, h * 0.2f), &carcontrols::sendGas);
    pedal(brake_, brake, pedalZones, kBrakeFinger, Vec2(w * 0.25f, h * 0.175f), &carcontrols::sendBrake);

    const bool selektor = Input::getKey("space") || Input::controllerButton("a");
    if (selektor != selektor_) carcontrols::sendSelektor(selektor);
    selektor_ = selektor;

    const float stick = Input::controllerConnected() ? Input::controllerAxis("leftx") : 0.f;
    const bool digital = GSM::controllerMode == ControllerMode::DIGITAL;
    // Leaving the DIGITAL scheme makes both flags false, so a button still held is released on
    // that frame.
    const bool left = digital && (Input::getKey("left") || stick < -kStickDeadZone);
    const bool right = digital && (Input::getKey("right") || stick > kStickDeadZone);
    if (left != left_) carcontrols::sendLeft(left);
    if (right != right_) carcontrols::sendRight(right);
    left_ = left;
    right_ = right;

    float wheelTarget = 0.f;
    if (GSM::controllerMode == ControllerMode::WHEEL) {
        wheelTarget = (Input::getKey("right") ? 1.f : 0.f) - (Input::getKey("left") ? 1.f : 0.f);
        // The stick counts only when the arrows give 0, which includes both being held. Past the
        // 0.08 dead zone its value is used as it is.
        if (wheelTarget == 0.f && std::fabs(stick) > 0.08f) wheelTarget = clampf(stick, -1.f, 1.f);
    }
    // A thumb still down after the scheme changes keeps being moved, with target 0, until it is
    // centred and lifted. Unscaled time keeps its speed independent of the game's time scale.
    if (GSM::controllerMode == ControllerMode::WHEEL || wheelTouch_) wheelThumb(wheelTarget, Time::unscaledDeltaTime());
}

void DesktopControls::onDisable() {
    // Nothing stays held when the run scene goes away.
    releasePedal(gas_, kGasFinger, &carcontrols::sendGas);
    releasePedal(brake_, kBrakeFinger, &carcontrols::sendBrake);
    if (wheelTouch_) Input::touchEvent(kWheelFinger, Vec2(0.f), TouchPhase::Ended);
    wheelTouch_ = false;
    wheelOffset_ = 0.f;
    if (selektor_) carcontrols::sendSelektor(false);
    if (left_) carcontrols::sendLeft(false);
    if (right_) carcontrols::sendRight(false);
    // Cleared along with the releases, so a key still held when the component is enabled again
    // counts as a new press.
    selektor_ = left_ = right_ = false;
}

}  // namespace dravio
