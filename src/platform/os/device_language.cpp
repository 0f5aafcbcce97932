/*
 * Finds the language of the system and turns it into an English name. deviceLocale picks a locale
 * string, languageCode cuts it down to a code and languageName looks that up; systemLanguage
 * chains the three. One mutex guards the forced locale and the source, so the setters may run on
 * another thread, and they take effect on the next question because no answer is cached.
 */
#include "platform/os/device_language.hpp"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace dravio::platform {

namespace {

struct State {
    std::mutex lock;
    PreferredLocales source;
    std::string forced;
};

// Built on first use, so a setter works even when called during another file's static
// initialisation.
State& state() {
    static State s;
    return s;
}

// The two- and three-letter codes of the languages a phone names, with those names.
struct Named {
    const char* code;
    const char* name;
};
constexpr Named kNames[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
    {"de", "German"},        {"el", "Greek"},         {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
    {"is", "Icelandic"},     {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"}, {"nb", "Norwegian"},  {"nn", "Norwegian"},
    {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},  {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

std::string posixLocale() {
    // The first non-empty variable settles it, even if it names no language: with LC_ALL=C, LANG
    // is not looked at.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable does not count: POSIX goes on to the next one.
        if (v && *v) return v;
    }
    return {};
}

}  // namespace

void setPreferredLocales(PreferredLocales source) {
    std::lock_guard<std::mutex> g(state().lock);
    state().source = std::move(source);
}

void forceDeviceLocale(std::string locale) {
    std::lock_guard<std::mutex> g(state().lock);
    state().forced = std::move(locale);
}

std::string languageCode(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        // Only what stands before the first separator counts: "pt_BR" stops at "_" and gives "pt",
        // while "p1" meets a digit first and gives nothing.
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (code.size() < 2 || code.size() > 3) return {};  // "C", "POSIX", garbage
    return code;
}

std::string deviceLocale() {
    PreferredLocales source;
    {
        std::lock_guard<std::mutex> g(state().lock);
        // A forced locale is returned unchecked, so a forced "C" makes systemLanguage say
        // "Unknown" rather than fall back to the system.
        if (!state().forced.empty()) return state().forced;
        source = state().source;
    }
    // Called on a copy after the lock is released, so a source that itself uses these functions
    // cannot deadlock.
    if (source)
        for (const std::string& l : source())
            if (!languageCode(l).empty()) return l;
    std::string posix = posixLocale();
    return languageCode(posix).empty() ? std::string{} : posix;
}

std::string languageName(const std::string& code) {
    for (const Named& n : kNames)
        if (code == n.code) return n.name;
    return "Unknown";
}

std::string systemLanguage() { return languageName(languageCode(deviceLocale())); }

}  // namespace dravio::platform
