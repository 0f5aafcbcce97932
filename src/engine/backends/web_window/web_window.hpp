#pragma once
// WebWindow: the game's window in a page, the canvas #canvas with a WebGL 2 context, and the
// page's events (emscripten/html5.h): the drawable follows the canvas's size on the page times
// the screen's pixel ratio (a resize, a phone turning between portrait and landscape), the page
// hidden pauses the game, and with WindowOptions::deviceInput the keyboard, the mouse, every
// touch, game controllers and the phone's tilt (deviceorientation) go into Input. Escape and the
// browser's back gesture are the back key. The browser shows each frame itself when the frame's
// callback returns, so swap() has nothing to do.
#include <emscripten/html5.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"
#include "engine/render/window_backend.hpp"

namespace dravio {

class WebWindow final : public WindowBackend {
public:
    // Makes the WebGL 2 context on the page's canvas, current on this thread; null (the reason
    // logged) when the browser refuses it.
    static std::unique_ptr<WebWindow> open(const WindowOptions& opt);
    ~WebWindow() override;

    const char* name() const override { return "web"; }
    void makeCurrent() override;
    void swap() override {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    void pollEvents() override;
    bool fullscreen() const override;
    void setFullscreen(bool on) override;

private:
    explicit WebWindow(const WindowOptions& opt) : opt_(opt) {}
    bool init(std::string& error);
    void listen();
    void updateSize();
    void pollGamepad();
    void pollTilt();
    // Page coordinates of the canvas (CSS pixels from its top left) in the game's pixels.
    Vec2 fromPage(double x, double y) const;

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);

    // One page event, kept until pollEvents hands it on.
    struct Event {
        enum Kind { Key, Touch, Pointer, Pause } kind;
        std::string key;
        bool down = false;
        int finger = 0;
        Vec2 pos{0.f};
        TouchPhase phase = TouchPhase::Began;
    };

    WindowOptions opt_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int width_ = 0, height_ = 0;
    double cssW_ = 0, cssH_ = 0;  // the canvas on the page, CSS pixels
    std::vector<Event> events_;
    std::map<long, int> fingers_;  // the page's touch ids to Input's fingers (from 1; the mouse is 0)
    bool mouseDown_ = false;
    bool gamepad_ = false;              // one is connected
    std::map<std::string, bool> pads_;  // buttons of it held in the last frame
};

}  // namespace dravio
