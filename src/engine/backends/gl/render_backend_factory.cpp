#include "engine/backends/gl/render_backend_factory.hpp"

#include "engine/backends/gl/gl_backend.hpp"
#include "engine/backends/sdl_window/sdl_window.hpp"
#include "engine/core/log.hpp"
#include "engine/render/headless_backend.hpp"

namespace dravio {

std::unique_ptr<RenderBackend> makeRenderBackend(bool headless, const WindowOptions& window) {
    if (headless) return std::make_unique<HeadlessBackend>(window.width, window.height);
    std::unique_ptr<GlBackend> gl;
    if (auto opened = SdlWindow::open(window)) gl = GlBackend::create(std::move(opened), window.msaaSamples);
    if (!gl) {
        log::error(
            "no OpenGL 3.3 window could be made; run with --headless, or SDL_VIDEODRIVER=offscreen for "
            "pictures without a display");
        return nullptr;
    }
    return gl;
}

}  // namespace dravio
