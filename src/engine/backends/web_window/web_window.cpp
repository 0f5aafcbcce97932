/*
 * Runs the game in a browser page: a WebGL 2 context on the canvas, and a queue between the page's
 * events and Input. The browser calls the static handlers with the window as their user pointer;
 * they turn each event into the game's terms and append it to events_. pollEvents refreshes the
 * size, empties that queue in order of arrival, and then samples the gamepad and the tilt, which
 * are read as states and not queued. Back gestures and tilt are collected by plain JavaScript
 * listeners in fields of Module until they are fetched.
 */
#include "engine/backends/web_window/web_window.hpp"

#include "engine/backends/web_window/device_tilt.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace dravio {

namespace {

constexpr const char* kCanvas = "#canvas";

// clang-format off
// The page's own listeners that html5.h has no call for: the browser's back gesture (a history
// entry of ours that the gesture takes away, put back at once), the phone's tilt (kept until
// read, null readings of a desktop left out) with the permission some phone browsers ask for on
// the first touch, and the sound let out on the first touch or key.
EM_JS(void, dravio_window_listen, (), {
    Module.dravioBack = 0;
    Module.dravioTilt = null;
    try {
        // This extra entry is what the back gesture removes; without it the gesture would leave
        // the page.
        history.pushState({dravio: 1}, "");
        window.addEventListener("popstate", function () {
            // Counted, not flagged, so two gestures between two polls give two presses. pushState
            // fires no popstate itself, so pushing the entry again does not loop.
            Module.dravioBack++;
            history.pushState({dravio: 1}, "");
        });
    } catch (e) {
        // no history in this page (a sandboxed frame): Escape stays the back key
    }
    window.addEventListener("deviceorientation", function (e) {
        if (e.beta === null || e.gamma === null) return;
        // Browsers without screen.orientation may still have the older window.orientation; failing
        // both, the screen counts as upright (0).
        var angle = (screen.orientation && typeof screen.orientation.angle === "number") ? screen.orientation.angle
                                                                                          : (window.orientation || 0);
        // A newer reading replaces an unread one: the tilt is a state, so the last one is enough.
        Module.dravioTilt = [e.beta, e.gamma, angle];
    });
    var first = function () {
        // Where requestPermission exists, it has to be called from a user's gesture, which is why
        // it waits for a touch. The listener is registered with `once`, so the player is asked a
        // single time per page load.
        if (typeof DeviceOrientationEvent !== "undefined" && typeof DeviceOrientationEvent.requestPermission === "function") {
            DeviceOrientationEvent.requestPermission().then(function (answer) {
                if (answer !== "granted") console.warn("dravio: tilt steering refused by the browser (" + answer + ")");
            }, function (e) {
                console.warn("dravio: tilt steering not available: " + e);
            });
        }
    };
    window.addEventListener("touchend", first, {once: true});
    var resume = function () {
        // AL is Emscripten's OpenAL. Browsers keep an audio context suspended until the player
        // acts; these listeners stay registered, so a context created or suspended later is
        // resumed by the next touch or key too.
        if (typeof AL !== "undefined" && AL.currentCtx && AL.currentCtx.audioCtx && AL.currentCtx.audioCtx.state === "suspended")
            AL.currentCtx.audioCtx.resume();
    };
    ["touchend", "pointerup", "keydown"].forEach(function (name) { window.addEventListener(name, resume); });
});

EM_JS(int, dravio_window_back_presses, (), {
    var n = Module.dravioBack || 0;
    Module.dravioBack = 0;
    return n;
});

// The last tilt reading since the last call: beta, gamma (degrees) and the screen's turn.
EM_JS(int, dravio_window_tilt, (double* out), {
    var t = Module.dravioTilt;
    if (!t) return 0;
    Module.dravioTilt = null;
    HEAPF64[(out >> 3) + 0] = t[0];
    HEAPF64[(out >> 3) + 1] = t[1];
    HEAPF64[(out >> 3) + 2] = t[2];
    return 1;
});
// clang-format on

// The page's key names (KeyboardEvent.key, and .code for letters and digits) in Input's.
std::string keyName(const EmscriptenKeyboardEvent& e) {
    // Named keys go by `key`, letters and digits by `code`, the key's place on the board: the
    // controls stay under the same fingers on other layouts. On a French keyboard the key that
    // types "a" has the code "KeyQ" and gives "q".
    const std::string key = e.key, code = e.code;
    if (key == "ArrowLeft") return "left";
    if (key == "ArrowRight") return "right";
    if (key == "ArrowUp") return "up";
    if (key == "ArrowDown") return "down";
    if (key == " " || code == "Space") return "space";
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") return "escape";
    if (key == "F9") return "f9";
    if (key == "F11") return "f11";
    if (key == "Enter") return "return";
    if (key == "Tab") return "tab";
    if (key == "Backspace") return "backspace";
    // "KeyD" has four characters, and 'D' - 'A' + 'a' gives "d"; the range check leaves out other
    // four-letter codes.
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z')
        return std::string(1, static_cast<char>(code[3] - 'A' + 'a'));
    // "Digit7" gives "7", whatever the key types with or without shift.
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0) return std::string(1, code[5]);
    return {};
}

// The standard mapping's buttons the game reads, by their index.
struct PadButton {
    int index;
    const char* name;
};
// Indices 6 and 7 are left out because they are the triggers, which pollGamepad reports as axes.
constexpr PadButton kPadButtons[] = {
    {0, "a"},    {1, "b"},     {2, "x"},     {3, "y"},       {4, "leftshoulder"}, {5, "rightshoulder"},
    {8, "back"}, {9, "start"}, {12, "dpup"}, {13, "dpdown"}, {14, "dpleft"},      {15, "dpright"}};

}  // namespace

std::unique_ptr<WebWindow> WebWindow::open(const WindowOptions& opt) {
    std::unique_ptr<WebWindow> w(new WebWindow(opt));
    std::string error;
    // On failure `w` is destroyed here, so the destructor has to cope with a window that has no
    // context.
    if (!w->init(error)) {
        log::error("cannot draw in the page: {}", error);
        return nullptr;
    }
    return w;
}

// The context comes first and the listeners last, so a refused context leaves no handler behind
// that points at a dead window.
bool WebWindow::init(std::string& error) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    // An opaque canvas: alpha values left in the frame cannot let the page's background show
    // through.
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    // The window's own picture is never multisampled (see window_backend.hpp).
    a.antialias = EM_FALSE;
    a.premultipliedAlpha = EM_FALSE;
    // Screenshots read the frame just drawn, before the browser shows it.
    a.preserveDrawingBuffer = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    a.enableExtensionsByDefault = EM_TRUE;
    a.proxyContextToMainThread = EMSCRIPTEN_WEBGL_CONTEXT_PROXY_DISALLOW;
    context_ = emscripten_webgl_create_context(kCanvas, &a);
    // Errors come back as zero or negative values. The handle is set to 0 after the message is
    // made, so that the destructor does not try to destroy an error code.
    if (context_ <= 0) {
        error = "the browser gives no WebGL 2 context (error " + std::to_string(static_cast<long>(context_)) + ")";
        context_ = 0;
        return false;
    }
    makeCurrent();
    updateSize();
    if (opt_.fullscreen) setFullscreen(true);
    listen();
    return true;
}

WebWindow::~WebWindow() {
    // The handlers hold a raw pointer to this window, so they must go before it does. The call
    // removes every listener set through html5.h in the program, not this window's alone.
    emscripten_html5_remove_all_event_listeners();
    if (context_) emscripten_webgl_destroy_context(context_);
}

void WebWindow::makeCurrent() { emscripten_webgl_make_context_current(context_); }

void WebWindow::listen() {
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // Set before the deviceInput test: a hidden page pauses the game even when the window takes no
    // input.
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebWindow::onVisibility);
    if (!opt_.deviceInput) return;
    emscripten_set_keydown_callback(win, this, EM_TRUE, &WebWindow::onKey);
    emscripten_set_keyup_callback(win, this, EM_TRUE, &WebWindow::onKey);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebWindow::onMouse);
    // Release and movement are heard on the whole page, so a drag that leaves the canvas goes on
    // and still gets its end.
    emscripten_set_mouseup_callback(win, this, EM_TRUE, &WebWindow::onMouse);
    emscripten_set_mousemove_callback(win, this, EM_TRUE, &WebWindow::onMouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, &WebWindow::onMouse);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebWindow::onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebWindow::onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebWindow::onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebWindow::onTouch);
    dravio_window_listen();
}

void WebWindow::updateSize() {
    double w = 0, h = 0;
    // A canvas that is not laid out yet has no size; the size asked for in the options stands in
    // until a later poll finds a real one.
    if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w <= 0 || h <= 0) {
        w = opt_.width;
        h = opt_.height;
    }
    // The drawable has one pixel per screen pixel: a canvas of 360 x 640 CSS pixels at a ratio of
    // 3 becomes 1080 x 1920. The lower bounds keep the ratio and both sides above zero.
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    // Stored before the early return, because fromPage divides by them and they can change while
    // the rounded pixel size stays the same.
    cssW_ = w;
    cssH_ = h;
    // A CSS pixel is a 96th of an inch. Input is told again when the engine has set a screen of
    // its own since (its start-up does).
    const float dpi = static_cast<float>(96.0 * ratio);
    if (pw == width_ && ph == height_ && Input::screenWidth() == pw && Input::screenHeight() == ph &&
        Input::screenDpi() == dpi)
        return;
    // Setting a canvas's size clears it, even to the same values, so this is skipped when only
    // Input needs telling.
    if (pw != width_ || ph != height_) emscripten_set_canvas_element_size(kCanvas, pw, ph);
    width_ = pw;
    height_ = ph;
    Input::setScreen(width_, height_, dpi);
}

Vec2 WebWindow::fromPage(double x, double y) const {
    // With a canvas of 400 x 300 CSS pixels and a drawable of 800 x 600, the page's (100, 50)
    // becomes (200, 600 - 100) = (200, 500). A scale of 1 covers the time before a size is known.
    const double sx = cssW_ > 0 ? width_ / cssW_ : 1.0, sy = cssH_ > 0 ? height_ / cssH_ : 1.0;
    // The page's y grows downwards; the game counts from the bottom.
    return Vec2(static_cast<float>(x * sx), static_cast<float>(height_ - y * sy));
}

EM_BOOL WebWindow::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    const std::string k = keyName(*e);
    if (k.empty()) return EM_FALSE;  // the browser's own (F5, F12, ...)
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Auto-repeat is dropped but still reported as handled below, so a held key is one press for
    // the game and does not scroll the page.
    if (!e->repeat) w->events_.push_back({Event::Key, k, down});
    return EM_TRUE;  // no scrolling by the arrows or the space bar
}

EM_BOOL WebWindow::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    const Vec2 p = w->fromPage(e->targetX, e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // The left button alone plays the part of a finger, with the number 0.
            if (e->button != 0) return EM_FALSE;
            w->mouseDown_ = true;
            w->events_.push_back({Event::Touch, {}, true, 0, p, TouchPhase::Began});
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // A release counts only when its press began on the canvas; otherwise Input would get
            // an end without a beginning.
            if (e->button != 0 || !w->mouseDown_) return EM_FALSE;
            w->mouseDown_ = false;
            w->events_.push_back({Event::Touch, {}, false, 0, p, TouchPhase::Ended});
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE: {
            const bool inside = e->targetX >= 0 && e->targetY >= 0 && e->targetX < w->cssW_ && e->targetY < w->cssH_;
            // In a Pointer event `down` tells whether the pointer is over the canvas, not whether
            // a button is held.
            if (inside) w->events_.push_back({Event::Pointer, {}, true, 0, p});
            // Not tied to `inside`: a drag keeps moving past the canvas's edge.
            if (w->mouseDown_) w->events_.push_back({Event::Touch, {}, true, 0, p, TouchPhase::Moved});
            return EM_FALSE;
        }
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            w->events_.push_back({Event::Pointer, {}, false, 0, Vec2(0.f)});
            return EM_FALSE;
        default: return EM_FALSE;
    }
}

EM_BOOL WebWindow::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* w = static_cast<WebWindow*>(self);
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                                                                  : TouchPhase::Canceled;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list holds the fingers that are resting as well; without this test each of them
        // would get the phase of the one that changed.
        if (!t.isChanged) continue;
        auto it = w->fingers_.find(t.identifier);
        if (it == w->fingers_.end()) {
            // A finger whose start was not seen here is ignored until it is put down anew.
            if (phase != TouchPhase::Began) continue;
            int id = 1;
            // Finds the lowest free number from 1 up. The map is sorted by the page's ids, not by
            // these numbers, so each candidate is checked against all entries: with 1 and 3 in
            // use, 1 is taken, 2 is free and is given out.
            for (bool taken = true; taken;) {
                taken = false;
                for (auto& [f, n] : w->fingers_) taken = taken || n == id;
                if (taken) ++id;
            }
            it = w->fingers_.emplace(t.identifier, id).first;
        }
        w->events_.push_back({Event::Touch, {}, true, it->second, w->fromPage(t.targetX, t.targetY), phase});
        // Erased after the event has copied the number, which is then free for the next finger.
        // Page ids can be large or grow with each touch; this keeps Input's numbers small.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) w->fingers_.erase(it);
    }
    // Taken: no page scrolling or zooming, and no mouse events made up from the touches.
    return EM_TRUE;
}

EM_BOOL WebWindow::onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self) {
    // A hidden page is a phone app in the background: the game pauses.
    static_cast<WebWindow*>(self)->events_.push_back({Event::Pause, {}, e->hidden != 0});
    return EM_FALSE;
}

void WebWindow::pollEvents() {
    // Comes first, so Input knows the current screen before it gets positions on it.
    updateSize();
    std::vector<Event> events;
    // Taking the whole queue leaves events_ empty for the handlers; whatever arrives during the
    // loop waits for the next call.
    events.swap(events_);
    if (opt_.deviceInput)
        for (int n = dravio_window_back_presses(); n > 0; --n) {
            // The gesture has no release of its own, so each one becomes a full press: two
            // gestures give down, up, down, up, after the queued events.
            events.push_back({Event::Key, "escape", true});
            events.push_back({Event::Key, "escape", false});
        }
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::Key:
                // F11 switches on the press alone, or the release would switch back; Input still
                // gets both.
                if (e.key == "f11" && e.down) setFullscreen(!fullscreen());
                Input::keyEvent(e.key, e.down);
                break;
            case Event::Touch:
                // Finger 0 is the mouse, so only real touches tell Input that a touch screen is in
                // use.
                if (e.finger != 0) Input::touchScreenUsed();
                Input::touchEvent(e.finger, e.pos, e.phase);
                break;
            case Event::Pointer: Input::pointerEvent(e.pos, e.down); break;
            case Event::Pause:
                // The page can be hidden while no engine exists; the event is then dropped.
                if (Engine::exists()) Engine::get().setAppPaused(e.down);
                break;
        }
    }
    if (!opt_.deviceInput) return;
    pollGamepad();
    pollTilt();
}

void WebWindow::pollGamepad() {
    // The status calls below read the snapshot this takes, so it has to be renewed on each poll.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    EmscriptenGamepadEvent pad{};
    bool found = false;
    // The first connected pad is the one that plays; the loop stops there and `pad` keeps its
    // state.
    for (int i = 0; i < count && !found; ++i)
        found = emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
    if (found != gamepad_) {
        gamepad_ = found;
        Input::controllerConnectedEvent(found);
        if (found)
            log::info(
                "game controller '{}' connected{}", pad.id,
                std::string(pad.mapping) == "standard" ? "" : " (not in the standard layout: its buttons may differ)");
        else
            log::info("game controller disconnected");
        // The held buttons belong to the earlier connection. With the map empty, a button already
        // down on a newly connected pad is reported as a press.
        pads_.clear();
    }
    if (!found) return;
    const char* axes[] = {"leftx", "lefty", "rightx", "righty"};
    for (int a = 0; a < 4 && a < pad.numAxes; ++a) Input::controllerAxisEvent(axes[a], static_cast<float>(pad.axis[a]));
    // The triggers sit at buttons 6 and 7 of the standard mapping, so at least eight buttons are
    // needed; their analog value runs from 0 to 1.
    if (pad.numButtons > 7) {
        Input::controllerAxisEvent("lefttrigger", static_cast<float>(pad.analogButton[6]));
        Input::controllerAxisEvent("righttrigger", static_cast<float>(pad.analogButton[7]));
    }
    for (const PadButton& b : kPadButtons) {
        if (b.index >= pad.numButtons) continue;
        const bool down = pad.digitalButton[b.index] != 0;
        // A button not seen before starts as false, so one at rest sends nothing. Only changes are
        // sent: held for three polls and let go gives one down and one up, while the axes are sent
        // on each poll.
        bool& was = pads_[b.name];
        if (down != was) Input::controllerButtonEvent(b.name, down);
        was = down;
    }
}

void WebWindow::pollTilt() {
    double t[3] = {};
    // The reading is used up by the call; with no new one, nothing is sent to Input.
    if (dravio_window_tilt(t)) Input::setAcceleration(web_window::gravityFromOrientation(t[0], t[1], t[2]));
}

bool WebWindow::fullscreen() const {
    EmscriptenFullscreenChangeEvent s{};
    return emscripten_get_fullscreen_status(&s) == EMSCRIPTEN_RESULT_SUCCESS && s.isFullscreen;
}

void WebWindow::setFullscreen(bool on) {
    // Browsers grant full screen only in answer to a player's action. EM_TRUE lets the request
    // wait for the next event handler that may make it, so DEFERRED is no failure below, for
    // instance when init asks at start-up.
    const EMSCRIPTEN_RESULT r = on ? emscripten_request_fullscreen(kCanvas, EM_TRUE) : emscripten_exit_fullscreen();
    if (r != EMSCRIPTEN_RESULT_SUCCESS && r != EMSCRIPTEN_RESULT_DEFERRED)
        log::warn("the browser does not switch full screen {} (error {})", on ? "on" : "off", static_cast<int>(r));
    // A switch that takes effect later is caught by the updateSize at the start of pollEvents.
    updateSize();
}

}  // namespace dravio
