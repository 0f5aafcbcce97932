/*
 * Opens a window with an OpenGL 3.3 core context, tells Input its size in pixels and empties SDL's
 * event queue. open() builds the object and runs init(); what init() managed to start is recorded
 * in the members, so the destructor undoes just that, even after a failure halfway. pollEvents()
 * acts on quit, F11, size and focus changes itself, then passes each event on to sdl_input, if
 * device input is on, and to the hook, if one is set.
 */
#include "engine/backends/sdl_window/sdl_window.hpp"

#include <algorithm>

#include "engine/backends/sdl_input/sdl_input.hpp"
#include "engine/backends/sdl_window/window_icon.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"

namespace dravio {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& opt) {
    std::unique_ptr<SdlWindow> w(new SdlWindow(opt));
    std::string error;
    if (!w->init(error)) {
        log::error("cannot open the game window: {}", error);
        return nullptr;
    }
    return w;
}

bool SdlWindow::init(std::string& error) {
    // Video that was already running belongs to someone else: ownsVideo_ is not set and the
    // destructor leaves it on.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        ownsVideo_ = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt_.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (opt_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window itself is never multisampled: the high quality level smooths the 3D picture in
    // an offscreen one (see gl_post_process.hpp), so the low level and the UI pay nothing for it.
    SDL_GL_ResetAttributes();
    // SDL reads these when the window and context are created, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt_.width,
                               opt_.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    // The error text is copied before SDL_DestroyWindow can replace it. Nulling window_ keeps the
    // destructor from destroying the window again and from shutting down input that was never
    // started.
    if (!context_) {
        error = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        error = "no OpenGL 3.3 core context: " + error;
        return false;
    }
    if (!opt_.iconFile.empty()) setWindowIcon(window_, opt_.iconFile);
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval applies to the current context, so this has to follow SDL_GL_MakeCurrent.
    if (SDL_GL_SetSwapInterval(opt_.vsync ? 1 : 0) != 0 && opt_.vsync)
        log::info("vsync not available: {}", SDL_GetError());
    updateSize();
    if (opt_.deviceInput) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
            log::warn("no game controllers: {}", SDL_GetError());
        else
            ownsDevices_ = true;
        sdl_input::init();
    }
    return true;
}

// Runs opposite to init(): the controller is closed before its subsystem quits, the context goes
// before its window, and video stops last.
SdlWindow::~SdlWindow() {
    if (opt_.deviceInput && window_) sdl_input::shutdown();
    if (ownsDevices_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::makeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warn("cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    updateSize();
}

// Takes the drawable size in pixels, which on a high-DPI display can exceed the window's own:
// 1280x720 at scale 2 is 2560x1440. An unchanged size returns early, so frequent calls cost little
// and don't bother Input.
void SdlWindow::updateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    if (w == width_ && h == height_) return;
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
    float dpi = 0.f;
    // A dpi of 0 stands for a density that could not be read.
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0.f;
    Input::setScreen(width_, height_, dpi);
}

void SdlWindow::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine::exists()) Engine::get().requestQuit(0);
                break;
            case SDL_KEYDOWN:
                // Without the repeat check, holding F11 would keep switching back and forth. The
                // key still goes on to sdl_input below.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!fullscreen());
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    updateSize();
                // A window in the background is a phone app in the background: the game pauses.
                if (Engine::exists()) {
                    const auto w = e.window.event;
                    if (w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED ||
                        w == SDL_WINDOWEVENT_HIDDEN)
                        Engine::get().setAppPaused(true);
                    else if (w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED)
                        Engine::get().setAppPaused(false);
                }
                break;
            default: break;
        }
        // The result of feed() is not used, so the hook sees input events too.
        if (opt_.deviceInput) sdl_input::feed(e);
        if (hook_) hook_(e);
    }
    // Some drivers resize without telling; the frame about to be described must know.
    updateSize();
}

}  // namespace dravio
