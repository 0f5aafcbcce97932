#pragma once
// The locales the user prefers, as SDL reads them from the system ("pt_BR", "en" ...), most
// wanted first. Works before and without SDL_Init; empty when the system says nothing.
#include <string>
#include <vector>

namespace dravio::sdl_locale {

std::vector<std::string> preferredLocales();

}  // namespace dravio::sdl_locale
