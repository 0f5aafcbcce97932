/*
 * Collects what devices and scripts report and turns it into a state that holds still for a frame.
 * Key, button and touch events wait in queues until InputSystem::frameStart applies them in order
 * of arrival; screen size, pointer, axes and sensor readings are stored at once. frameStart also
 * works out the tilt from the keys just applied, and frameEnd drops the marks that last one frame.
 * The Input methods and InputSystem share one State without a lock, so they have to be called from
 * one thread.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/time.hpp"

namespace dravio {

namespace {

struct TouchEvent {
    int id;
    Vec2 pos;
    TouchPhase phase;
};

struct State {
    std::vector<Touch> touches;
    std::vector<TouchEvent> queuedTouches;
    // held lasts until the release, down and up until frameEnd. std::less<> allows a look-up by
    // string_view without building a string.
    std::set<std::string, std::less<>> held, down, up;
    std::vector<std::pair<std::string, bool>> queuedKeys;
    Vec3 fixedAccel{0.f};  // scripts or a device sensor
    bool hasFixedAccel = false;
    Vec3 accel{0.f};  // this frame's reading
    int width = 1280, height = 720;
    float dpi = 0.f;
    bool controller = false;
    std::map<std::string, float, std::less<>> axes;
    std::set<std::string, std::less<>> buttons, buttonsDown;
    std::vector<std::pair<std::string, bool>> queuedButtons;
    bool controllerSensor = false;
    Vec3 controllerAccel{0.f};
    Vec2 pointer{0.f};
    bool pointerInside = false;
    InputDevice lastDevice = InputDevice::Keyboard;
};

// A stick pushed this far counts as the controller being played.
constexpr float kStickUsed = 0.5f;

State s;

}  // namespace

const std::vector<Touch>& Input::touches() { return s.touches; }
Vec3 Input::acceleration() { return s.accel; }
int Input::screenWidth() { return s.width; }
int Input::screenHeight() { return s.height; }
float Input::screenDpi() { return s.dpi; }
bool Input::getKey(std::string_view k) { return s.held.count(k) != 0; }
bool Input::getKeyDown(std::string_view k) { return s.down.count(k) != 0; }
bool Input::getKeyUp(std::string_view k) { return s.up.count(k) != 0; }
void Input::takeKeyDown(std::string_view k) {
    // Only the press mark goes: getKey still reports the key as held, and its release will still
    // show.
    if (auto it = s.down.find(k); it != s.down.end()) s.down.erase(it);
}

bool Input::pointerPosition(Vec2& pixel) {
    // The first touch in the list wins over the mouse, and one that ended in this frame still
    // counts.
    if (!s.touches.empty()) {
        pixel = s.touches.front().position;
        return true;
    }
    if (!s.pointerInside) return false;
    pixel = s.pointer;
    return true;
}

void Input::pointerEvent(Vec2 pos, bool inside) {
    s.pointer = pos;
    s.pointerInside = inside;
}

bool Input::controllerConnected() { return s.controller; }
float Input::controllerAxis(std::string_view a) {
    auto it = s.axes.find(a);
    return it == s.axes.end() ? 0.f : it->second;
}
bool Input::controllerButton(std::string_view b) { return s.buttons.count(b) != 0; }
bool Input::controllerButtonDown(std::string_view b) { return s.buttonsDown.count(b) != 0; }

void Input::setScreen(int w, int h, float dpi) {
    // At least 1, so that dividing by the width or height stays defined.
    s.width = std::max(1, w);
    s.height = std::max(1, h);
    s.dpi = std::max(0.f, dpi);
}
void Input::keyEvent(std::string_view k, bool down) {
    // Takes effect at once, while the key itself waits for the next frameStart.
    if (down) s.lastDevice = InputDevice::Keyboard;
    s.queuedKeys.emplace_back(std::string(k), down);
}
InputDevice Input::lastDevice() { return s.lastDevice; }
void Input::touchScreenUsed() { s.lastDevice = InputDevice::TouchScreen; }
void Input::touchEvent(int id, Vec2 pos, TouchPhase phase) { s.queuedTouches.push_back({id, pos, phase}); }
void Input::setAcceleration(Vec3 g) {
    s.fixedAccel = g;
    s.hasFixedAccel = true;
}
void Input::controllerConnectedEvent(bool c) {
    s.controller = c;
    if (!c) {
        s.axes.clear();
        s.buttons.clear();
        s.controllerSensor = false;
    }
}
void Input::controllerAxisEvent(std::string_view a, float v) {
    // Axis values of 0.5 or less, such as the drift of a resting stick, do not change the device.
    if (std::fabs(v) > kStickUsed) s.lastDevice = InputDevice::Controller;
    s.axes[std::string(a)] = v;
}
void Input::controllerButtonEvent(std::string_view b, bool down) {
    if (down) s.lastDevice = InputDevice::Controller;
    s.queuedButtons.emplace_back(std::string(b), down);
}
void Input::controllerSensorEvent(Vec3 g) {
    s.controllerSensor = true;
    s.controllerAccel = g;
}

// Drops waiting events too and puts the screen back to 1280 x 720. The keyboard tilt belongs to
// InputSystem and stays as it is.
void Input::reset() { s = State{}; }

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

void InputSystem::frameStart() {
    // Keys: a press and release inside one frame still shows as down, then up next frame.
    for (auto& [k, d] : s.queuedKeys) {
        // A repeated press of a held key gives no second down, and a release of a key not held is
        // ignored. If press and release wait in the same queue, down and up are both set in this
        // frame and held is not.
        if (d) {
            if (!s.held.count(k)) s.down.insert(k);
            s.held.insert(k);
        } else if (s.held.count(k)) {
            s.held.erase(k);
            s.up.insert(k);
        }
    }
    s.queuedKeys.clear();
    for (auto& [b, d] : s.queuedButtons) {
        if (d) {
            if (!s.buttons.count(b)) s.buttonsDown.insert(b);
            s.buttons.insert(b);
        } else {
            s.buttons.erase(b);
        }
    }
    s.queuedButtons.clear();

    // Touches: ended ones leave, the rest turn stationary unless an event moves them.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.f);
    }
    for (auto& e : s.queuedTouches) {
        // Looked up again for each event, since push_back below may move the list's storage.
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        if (e.phase == TouchPhase::Began) {
            if (it != s.touches.end()) {
                // A second Began for a known finger counts as a move. A finger lifted and put down
                // again within one queue therefore goes on as Moved.
                it->deltaPosition = e.pos - it->position;
                it->position = e.pos;
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            } else {
                s.touches.push_back(Touch{e.id, e.pos, Vec2(0.f), TouchPhase::Began});
            }
        } else if (it != s.touches.end()) {
            // Several moves in one frame add up: from x 100, events at 110 and 130 give 10 + 20 =
            // 30.
            it->deltaPosition += e.pos - it->position;
            it->position = e.pos;
            if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
                // Began is kept for the whole frame, so a touch that starts and moves at once
                // still shows its start.
                if (it->phase != TouchPhase::Began) it->phase = e.phase;
            } else {
                it->phase = e.phase;  // ended or cancelled: visible for this one frame
            }
        }
    }
    s.queuedTouches.clear();

    // Tilt: keyboard ramp first, then the stick, then a controller's sensor, then a fixed value.
    const float dt = Time::unscaledDeltaTime();
    const bool left = s.held.count("left") != 0, right = s.held.count("right") != 0;
    // Both arrows together cancel out to 0.
    const float target = (right ? kEmulatedTiltG : 0.f) - (left ? kEmulatedTiltG : 0.f);
    // At 60 frames per second this is 1.2 / 60 = 0.02 g, so full tilt takes about ten frames.
    const float step = kEmulatedTiltRampGPerS * dt;
    // Landing exactly on the target prevents swinging around it and lets the tilt become exactly
    // 0, which the test below relies on.
    if (std::fabs(target - keyboardTilt_) <= step) {
        keyboardTilt_ = target;
    } else {
        keyboardTilt_ += target > keyboardTilt_ ? step : -step;
    }
    const float stick = s.controller ? Input::controllerAxis("leftx") : 0.f;
    // Still true while the tilt ramps back after the key is let go, so the stick and the sensors
    // have to wait until it is 0.
    if (keyboardTilt_ != 0.f) {
        s.accel = Vec3(keyboardTilt_ * sensitivity_, 0.f, -1.f);
    } else if (std::fabs(stick) > 0.08f) {
        // Half a stick at sensitivity 1 gives 0.5 * 0.2 = 0.1 g. Pushes up to 0.08 are taken as
        // rest and fall through to the sensors.
        s.accel = Vec3(stick * kEmulatedTiltG * sensitivity_, 0.f, -1.f);
    } else if (s.controllerSensor) {
        // Real readings are passed on as they are; the sensitivity scales only the emulated tilt.
        s.accel = s.controllerAccel;
    } else if (s.hasFixedAccel) {
        s.accel = s.fixedAccel;
    } else {
        s.accel = Vec3(0.f, 0.f, -1.f);
    }
}

void InputSystem::frameEnd() {
    // Has to run after the frame's readers, or they would miss the presses. Held keys, held
    // buttons and touches carry over into the next frame.
    s.down.clear();
    s.up.clear();
    s.buttonsDown.clear();
}

}  // namespace dravio
