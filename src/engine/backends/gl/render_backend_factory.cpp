/*
 * Picks the renderer by the headless flag, then opens a window of the type chosen at compile time
 * and moves it into a GlBackend, which is handed out as a plain RenderBackend.
 */
#include "engine/backends/gl/render_backend_factory.hpp"

#include "engine/backends/gl/gl_backend.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/backends/web_window/web_window.hpp"
#else
#include "engine/backends/sdl_window/sdl_window.hpp"
#endif
#include "engine/core/log.hpp"
#include "engine/render/headless_backend.hpp"

namespace dravio {

std::unique_ptr<RenderBackend> makeRenderBackend(bool headless, const WindowOptions& window) {
    if (headless) return std::make_unique<HeadlessBackend>(window.width, window.height);
    std::unique_ptr<GlBackend> gl;
#ifdef __EMSCRIPTEN__
    // The page's canvas, with WebGL 2.
    if (auto opened = WebWindow::open(window)) gl = GlBackend::create(std::move(opened), window.msaaSamples);
    if (!gl) {
        log::error("no WebGL 2 picture could be made in this browser");
        return nullptr;
    }
#else
    if (auto opened = SdlWindow::open(window)) gl = GlBackend::create(std::move(opened), window.msaaSamples);
    // Null here means either that the window did not open or that GlBackend::create gave nothing
    // back, so one message covers both.
    if (!gl) {
        log::error(
            "no OpenGL 3.3 window could be made; run with --headless, or SDL_VIDEODRIVER=offscreen for "
            "pictures without a display");
        return nullptr;
    }
#endif
    return gl;
}

}  // namespace dravio
