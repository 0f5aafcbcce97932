#pragma once
// Desktop devices into the engine's Input: keyboard, the mouse as touch 0, real touch screens,
// game controllers with their sticks, triggers, buttons and accelerometers.
#include <SDL2/SDL.h>

namespace dravio::sdl_input {

// Opens the controllers already connected. Call once after SDL_Init with the controller system.
void init();
// Feeds one window event; returns true when the event was input.
bool feed(const SDL_Event& e);
void shutdown();

}  // namespace dravio::sdl_input
