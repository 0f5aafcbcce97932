/*
 * Translates SDL events into calls on Input, naming keys, axes and buttons by short strings and
 * counting y from the bottom. feed() takes one event at a time; the open controller, the ids of
 * the fingers now down and the mouse button's state are file-level variables, so they carry over
 * between events. init() opens a controller that is already there, feed() follows later arrivals
 * and removals, and shutdown() closes what is still open.
 */
#include "engine/backends/sdl_input/sdl_input.hpp"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace dravio::sdl_input {

namespace {

constexpr float kStandardGravity = 9.80665f;  // m/s² per g

SDL_GameController* g_controller = nullptr;
std::map<SDL_FingerID, int> g_fingers;  // touch-screen fingers get ids from 1 (the mouse is 0)
bool g_mouseDown = false;

// An empty result makes feed() drop the key. Letters and digits are computed from their distance
// to the first one: SDLK_c is 2 past SDLK_a, which gives "c".
std::string keyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_SPACE: return "space";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "escape";
        case SDLK_F9: return "f9";
        case SDLK_F11: return "f11";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "return";
        case SDLK_TAB: return "tab";
        case SDLK_BACKSPACE: return "backspace";
        default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    return {};
}

const char* axisName(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return "leftx";
        case SDL_CONTROLLER_AXIS_LEFTY: return "lefty";
        case SDL_CONTROLLER_AXIS_RIGHTX: return "rightx";
        case SDL_CONTROLLER_AXIS_RIGHTY: return "righty";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "lefttrigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "righttrigger";
        default: return nullptr;
    }
}

const char* buttonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "a";
        case SDL_CONTROLLER_BUTTON_B: return "b";
        case SDL_CONTROLLER_BUTTON_X: return "x";
        case SDL_CONTROLLER_BUTTON_Y: return "y";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_BACK: return "back";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftshoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightshoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpleft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpright";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpup";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpdown";
        default: return nullptr;
    }
}

// `index` is SDL's device index, which is not the instance id a removal event carries. The check
// for an open controller also covers SDL announcing, as newly added, one that init() has already
// opened.
void openController(int index) {
    if (g_controller || !SDL_IsGameController(index)) return;
    g_controller = SDL_GameControllerOpen(index);
    if (!g_controller) {
        log::warn("cannot open game controller {}: {}", index, SDL_GetError());
        return;
    }
    Input::controllerConnectedEvent(true);
    // SDL sends sensor events only once the sensor is enabled. A controller without one, or whose
    // sensor won't start, still counts as connected.
    if (SDL_GameControllerHasSensor(g_controller, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(g_controller, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
        log::info("game controller '{}' connected, steering by its accelerometer",
                  SDL_GameControllerName(g_controller));
    } else {
        log::info("game controller '{}' connected", SDL_GameControllerName(g_controller));
    }
}

// Window y grows downwards; the game counts from the bottom.
Vec2 fromWindow(int x, int y) { return Vec2(static_cast<float>(x), static_cast<float>(Input::screenHeight() - y)); }

}  // namespace

void init() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

// True tells what kind of event it was, not that Input heard of it: key repeats, unnamed keys and
// the other mouse buttons return true as well.
bool feed(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            const std::string k = keyName(e.key.keysym.sym);
            if (!k.empty()) Input::keyEvent(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) Input::pointerEvent(Vec2(0.f), false);
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; passing them on would report one finger
            // twice, as touch 0 and under its own id.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            g_mouseDown = true;
            Input::touchEvent(0, fromWindow(e.button.x, e.button.y), TouchPhase::Began);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // The pointer follows the mouse with or without a button held; touch 0 moves only
            // while the left one is down.
            Input::pointerEvent(fromWindow(e.motion.x, e.motion.y), true);
            if (!g_mouseDown) return true;
            Input::touchEvent(0, fromWindow(e.motion.x, e.motion.y), TouchPhase::Moved);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            g_mouseDown = false;
            Input::touchEvent(0, fromWindow(e.button.x, e.button.y), TouchPhase::Ended);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = g_fingers.find(e.tfinger.fingerId);
            if (it == g_fingers.end()) {
                int id = 1;
                // Finds the lowest id not in use: with 1 and 3 taken, 1 is rejected, 2 matches
                // nobody and the loop breaks before ++id can move past it.
                for (bool taken = true; taken; ++id) {
                    taken = false;
                    for (auto& [f, n] : g_fingers) taken = taken || n == id;
                    if (!taken) break;
                }
                it = g_fingers.emplace(e.tfinger.fingerId, id).first;
            }
            // SDL gives finger positions as fractions from the top left: y 0.25 on a screen 1080
            // high becomes 0.75 * 1080 = 810 from the bottom.
            const Vec2 px(e.tfinger.x * Input::screenWidth(), (1.f - e.tfinger.y) * Input::screenHeight());
            const TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                  : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                           : TouchPhase::Moved;
            Input::touchScreenUsed();
            Input::touchEvent(it->second, px, ph);
            if (e.type == SDL_FINGERUP) g_fingers.erase(it);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id, so it is looked up first; the removal of a
            // controller other than the open one changes nothing.
            if (g_controller && SDL_GameControllerFromInstanceID(e.cdevice.which) == g_controller) {
                SDL_GameControllerClose(g_controller);
                g_controller = nullptr;
                Input::controllerConnectedEvent(false);
                log::info("game controller disconnected");
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Stick values run from -32768 to 32767, so one extreme would come out just below -1
            // without the clamp; a fully pressed trigger gives 1.
            if (const char* a = axisName(e.caxis.axis))
                Input::controllerAxisEvent(a, std::max(-1.f, e.caxis.value / 32767.f));
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* b = buttonName(e.cbutton.button))
                Input::controllerButtonEvent(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERSENSORUPDATE:
            // SDL reports acceleration in m/s²; the division turns it into g, so a controller at
            // rest gives a vector about 1 long.
            if (e.csensor.sensor == SDL_SENSOR_ACCEL)
                Input::controllerSensorEvent(Vec3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]) /
                                             kStandardGravity);
            return true;
        default: return false;
    }
}

// Clearing the pointer keeps a second call from closing the controller twice and lets a later
// init() open one again.
void shutdown() {
    if (g_controller) SDL_GameControllerClose(g_controller);
    g_controller = nullptr;
    g_fingers.clear();
}

}  // namespace dravio::sdl_input
