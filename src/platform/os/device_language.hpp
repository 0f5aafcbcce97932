#pragma once
// The language the player's system is set to, as the game asks for it once at first start.
// The window layer's list of preferred locales comes first (installed by the program, as it is
// the one that links SDL); without one, or when it is empty, the POSIX variables in their
// precedence: LC_ALL, then LC_MESSAGES, then LANG. A forced locale (--device-language, tests,
// pictures) takes the place of both.
#include <functional>
#include <string>
#include <vector>

namespace dravio::platform {

// The system's preferred locales, most wanted first ("pt_BR", "ja", "en-US" ...).
using PreferredLocales = std::function<std::vector<std::string>()>;
void setPreferredLocales(PreferredLocales source);

// Replaces what the system says by one locale; empty goes back to the system.
void forceDeviceLocale(std::string locale);

// The language part of a locale, lower case: "pt_BR.UTF-8" -> "pt", "en-US" -> "en",
// "sr@latin" -> "sr". Empty for "C", "POSIX" and text that is not a language code.
std::string languageCode(const std::string& locale);

// The locale the language is taken from, as found: the forced one, else the first preferred
// locale with a language code, else the first set POSIX variable with one. Empty when none says.
std::string deviceLocale();

// The system language by its English name, the way a phone reports it: "Portuguese",
// "Japanese", "Turkish" ...; "Unknown" when nothing says or the code is not known.
std::string systemLanguage();
// The English name of a language code ("pt" -> "Portuguese"); "Unknown" for others.
std::string languageName(const std::string& code);

}  // namespace dravio::platform
