#pragma once
// The renderer the program runs with: nothing drawn for --headless, else the game window.
#include <memory>

#include "engine/backends/gl/gl_backend.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/window_backend.hpp"

namespace dravio {

// Exit code of the program when no window with OpenGL 3.3 can be opened.
inline constexpr int kNoGraphicsExitCode = 3;

// Headless: a HeadlessBackend of the window's size, and no window. Otherwise GL drawing into
// the desktop's window, or null with the reason logged (the program then stops with
// kNoGraphicsExitCode).
std::unique_ptr<RenderBackend> makeRenderBackend(bool headless, const WindowOptions& window);

}  // namespace dravio
