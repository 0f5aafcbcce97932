/*
 * Copies SDL's list, which ends at an entry with a null language, into strings, adding the country
 * only where given; one SDL_free releases the whole list.
 */
#include "engine/backends/sdl_locale/sdl_locale.hpp"

#include <SDL2/SDL_locale.h>
#include <SDL2/SDL_stdinc.h>

namespace dravio::sdl_locale {

std::vector<std::string> preferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return out;
    for (const SDL_Locale* l = list; l->language; ++l) {
        std::string s = l->language;
        if (l->country) s += std::string("_") + l->country;
        out.push_back(std::move(s));
    }
    SDL_free(list);
    return out;
}

}  // namespace dravio::sdl_locale
