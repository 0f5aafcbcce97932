/*
 * Reads a PNG of at most 4 MiB, decodes it to four bytes per pixel and gives it to SDL as the
 * window's icon; each failure after the null check logs a warning, and the window keeps the icon
 * it had.
 */
#include "engine/backends/sdl_window/window_icon.hpp"

#include <SDL.h>
#include <stb/stb_image.h>

#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"

namespace dravio {

bool setWindowIcon(SDL_Window* window, const std::string& pngFile) {
    if (!window) return false;
    std::string bytes, why;
    if (readFileLimited(pngFile, 4u << 20, bytes, why) != FileRead::Ok) {
        log::warn("no window icon: cannot read '{}' ({})", pngFile, why.empty() ? "no such file" : why);
        return false;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) {
        log::warn("no window icon: cannot read '{}' ({})", pngFile, stbi_failure_reason());
        return false;
    }
    // The surface borrows `px` instead of copying it, so the pixels are freed after the surface. A
    // 64 pixel wide icon has rows of 64 * 4 = 256 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::warn("no window icon: {}", SDL_GetError());
        stbi_image_free(px);
        return false;
    }
    SDL_SetWindowIcon(window, s);  // SDL keeps its own copy
    SDL_FreeSurface(s);
    stbi_image_free(px);
    return true;
}

}  // namespace dravio
