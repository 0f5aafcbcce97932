#pragma once
// SdlWindow: the desktop's game window (SDL2) with its OpenGL 3.3 core context, and the pump of
// its events: quit, focus, resizes, F11, and the player's devices through sdl_input.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>

#include "engine/render/window_backend.hpp"

namespace dravio {

class SdlWindow final : public WindowBackend {
public:
    // Opens the window and its GL context, current on this thread; null (the reason logged)
    // when that fails.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& opt);
    ~SdlWindow() override;

    const char* name() const override { return "sdl"; }
    void makeCurrent() override;
    void swap() override;
    int width() const override { return width_; }
    int height() const override { return height_; }
    void pollEvents() override;
    bool fullscreen() const override;
    void setFullscreen(bool on) override;

    // Every event, after the window and the devices have had it.
    void setEventHook(std::function<void(const SDL_Event&)> hook) { hook_ = std::move(hook); }
    SDL_Window* sdlWindow() const { return window_; }

private:
    explicit SdlWindow(const WindowOptions& opt) : opt_(opt) {}
    bool init(std::string& error);
    void updateSize();

    WindowOptions opt_;
    std::function<void(const SDL_Event&)> hook_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool ownsVideo_ = false;
    bool ownsDevices_ = false;  // the controller and sensor systems, opened for deviceInput
    int width_ = 0, height_ = 0;
};

}  // namespace dravio
