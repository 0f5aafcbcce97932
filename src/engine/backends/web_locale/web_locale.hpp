#pragma once
// The locales the player prefers, as the browser tells them (navigator.languages: "pt-BR",
// "ar" ...), in the form the game reads ("pt_BR"), most wanted first. Empty off the page's
// main thread or when the browser says nothing.
#include <string>
#include <vector>

namespace dravio::web_locale {

std::vector<std::string> preferredLocales();

}  // namespace dravio::web_locale
