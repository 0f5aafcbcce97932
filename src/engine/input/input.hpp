#pragma once
// What the player does: touches (pixels, y counted from the bottom), the accelerometer (g),
// keys (the back key is Escape), and the screen's size and dots per inch. Desktop devices and
// automation scripts feed it through InputSystem; game code only reads it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"

namespace dravio {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// What the player last played with, so that a hint can name the right control. The mouse
// counts as none of them: on a desktop it picks the menus whatever plays the run.
enum class InputDevice { Keyboard, Controller, TouchScreen };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};       // pixels, origin bottom-left
    Vec2 deltaPosition{0.f};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Keys by name: "left", "right", "up", "down", "space", "escape", "f9", "f11", "return",
// "tab", "backspace" and the letters "a" … "z" and digits "0" … "9".
using Key = std::string;

class Input {
public:
    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    // Accelerometer in g; x is the sideways tilt.
    static Vec3 acceleration();
    static int screenWidth();
    static int screenHeight();
    // Dots per inch of the screen; 0 when unknown.
    static float screenDpi();

    static bool getKey(std::string_view key);
    static bool getKeyDown(std::string_view key);  // went down in this frame
    static bool getKeyUp(std::string_view key);    // went up in this frame
    static bool backKeyDown() { return getKeyDown("escape"); }
    // A full-screen overlay in front of the game takes a key press of this frame for itself:
    // from then on nothing else sees the key go down in this frame.
    static void takeKeyDown(std::string_view key);
    // Where the mouse hovers (pixels, origin bottom-left), pressed or not; false when no mouse
    // is over the window (a touch screen, headless). A touch that is down counts as the pointer.
    static bool pointerPosition(Vec2& pixel);

    // The device of the last key, controller or touch-screen input; a keyboard until then.
    static InputDevice lastDevice();
    // A touch screen was touched (device sources and scripts say so; the mouse's stand-in
    // touches and the game's own do not).
    static void touchScreenUsed();

    // Game controller state (the first one connected).
    static bool controllerConnected();
    static float controllerAxis(
        std::string_view axis);  // "leftx", "lefty", "lefttrigger", "righttrigger": -1..1 / 0..1
    static bool controllerButton(std::string_view button);  // "a", "b", "x", "y", "start", "back"
    static bool controllerButtonDown(std::string_view button);

    // ---- feeding, used by device sources and automation ----
    static void setScreen(int width, int height, float dpi);
    static void keyEvent(std::string_view key, bool down);
    // Touch events; a touch stays (as stationary) until it ends or is cancelled.
    static void touchEvent(int fingerId, Vec2 position, TouchPhase phase);
    // The mouse moved over the window (`inside` false: it left the window).
    static void pointerEvent(Vec2 position, bool inside);
    // A fixed accelerometer reading (scripts, sensors); replaces the previous one.
    static void setAcceleration(Vec3 g);
    static void controllerConnectedEvent(bool connected);
    static void controllerAxisEvent(std::string_view axis, float value);
    static void controllerButtonEvent(std::string_view button, bool down);
    static void controllerSensorEvent(Vec3 g);

    static void reset();
};

// Turns the queued events into this frame's input state, and emulates tilt on a desktop:
// the Left/Right arrows ramp the sideways acceleration to ±0.2 g and back, a controller's
// left stick tilts by up to 0.2 g, and a controller's own accelerometer is used when present.
class InputSystem : public EngineSystem {
public:
    static constexpr float kEmulatedTiltG = 0.2f;          // full keyboard/stick tilt, g
    static constexpr float kEmulatedTiltRampGPerS = 1.2f;  // how fast the keyboard tilt ramps, g per second

    InputSystem();
    ~InputSystem() override;
    void frameStart() override;
    void frameEnd() override;

    // Scales the emulated tilt (the desktop steering sensitivity); 1 is the default.
    void setTiltSensitivity(float s) { sensitivity_ = s; }
    float tiltSensitivity() const { return sensitivity_; }

private:
    float keyboardTilt_ = 0.f;
    float sensitivity_ = 1.f;
};

}  // namespace dravio
