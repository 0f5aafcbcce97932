#pragma once
// The game's window: the surface the renderer draws into and the place the player's events come
// from. A window backend opens it with a drawing context, shows each finished frame, tells its
// size in pixels and turns the window system's events into the engine's (quit, pause, resize,
// input). The renderer only draws: it reaches the window through this and nothing else, so a
// desktop window (SDL) and a page's canvas serve it alike.
//
// Every call comes from the thread that opened the window (the main loop's thread).
#include <string>

namespace dravio {

// What the program asks of its window.
struct WindowOptions {
    std::string title = "Dravio";
    std::string iconFile;            // PNG shown as the window's icon; empty: the desktop's default
    int width = 1280, height = 720;  // pixels asked for; the system may give others (see width())
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // no window on screen (tests, benchmarks)
    // Whether the window feeds the player's devices into Input: keys, the mouse as touch 0, touch
    // screens and game controllers. The game's window does; test and benchmark windows do not.
    bool deviceInput = false;
    // Not the window's but the picture's: samples of the high quality level's 3D picture on a
    // GPU, 0 for FXAA there too. The window itself is never multisampled.
    int msaaSamples = 4;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // The backend's name for the log ("sdl").
    virtual const char* name() const = 0;

    // The drawing context comes with the window and is current on the opening thread from the
    // start: OpenGL 3.3 core on the desktop (WebGL 2 in a page), double buffered where the
    // system allows, a 24-bit depth buffer and no multisampling in the window's own picture.
    // Makes it current again (after another thread or context had a turn).
    virtual void makeCurrent() = 0;
    // Shows the frame drawn into the window's own picture (framebuffer 0).
    virtual void swap() = 0;

    // The picture's size in pixels (the drawable: on a high-density screen more than the window's
    // size in points), at least 1 x 1. It changes only in pollEvents and setFullscreen, which
    // also tell Input the new screen size.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Handles everything that happened since the last call; the renderer calls it once per frame,
    // before the game reads its input:
    //  - a request to close the window: Engine::requestQuit(0);
    //  - focus lost, minimised or hidden: Engine::setAppPaused(true) (a window in the background
    //    is a phone app in the background); focus gained or restored: setAppPaused(false);
    //  - a new size: width() and height() follow, and Input::setScreen with them;
    //  - F11 pressed: full screen on or off;
    //  - with WindowOptions::deviceInput, the keys, the mouse, touches and game controllers go
    //    into Input.
    virtual void pollEvents() = 0;

    // Full screen on the desktop's own resolution, or back into the window.
    virtual bool fullscreen() const = 0;
    // Logs a warning when the system refuses; the size follows either way.
    virtual void setFullscreen(bool on) = 0;
};

}  // namespace dravio
