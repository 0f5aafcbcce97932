#pragma once
// The window's icon, from a PNG file (the game's icon in the assets).
#include <string>

struct SDL_Window;

namespace dravio {

// Sets the icon of `window` to the picture in `pngFile`; false, with the reason logged, when the
// file cannot be read (the window keeps the desktop's default icon then).
bool setWindowIcon(SDL_Window* window, const std::string& pngFile);

}  // namespace dravio
