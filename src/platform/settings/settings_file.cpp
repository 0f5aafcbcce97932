/*
 * Settings are read in two steps: a section is taken out of the file, then typed getters pick
 * single values from it and fall back to the caller's default. Nothing is cached, so each section
 * read parses the file again and sees its current text.
 */
#include "platform/settings/settings_file.hpp"

#include <cmath>
#include <fstream>

#include "engine/core/log.hpp"

namespace dravio::platform {

nlohmann::json readSettingsSection(const std::filesystem::path& dataDir, const std::string& section) {
    const std::filesystem::path file = dataDir / "settings.json";
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    nlohmann::json j;
    try {
        // Parsing throws on malformed text, an empty file included; caught here, a typing mistake
        // costs the defaults, not the run.
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        log::error("{}: not valid JSON ({}); the \"{}\" settings take their defaults", file.string(), e.what(),
                   section);
        return nlohmann::json::object();
    }
    if (!j.is_object() || !j.contains(section)) return nlohmann::json::object();
    if (!j[section].is_object()) {
        log::error("{}: \"{}\" must be an object; its settings take their defaults", file.string(), section);
        return nlohmann::json::object();
    }
    return j[section];
}

std::string settingString(const nlohmann::json& s, const char* key, const std::string& fallback,
                          const std::string& where) {
    // The contains test must come first: on a const object, [] with a missing key is undefined
    // behaviour.
    if (!s.is_object() || !s.contains(key)) return fallback;
    if (!s[key].is_string()) {
        log::error("settings: {}.{} must be a text; using \"{}\"", where, key, fallback);
        return fallback;
    }
    return s[key].get<std::string>();
}

bool settingBool(const nlohmann::json& s, const char* key, bool fallback, const std::string& where) {
    if (!s.is_object() || !s.contains(key)) return fallback;
    // No conversion: 1 or "true" also gives the fallback.
    if (!s[key].is_boolean()) {
        log::error("settings: {}.{} must be true or false; using {}", where, key, fallback);
        return fallback;
    }
    return s[key].get<bool>();
}

double settingNumber(const nlohmann::json& s, const char* key, double fallback, double lo, double hi,
                     const std::string& where) {
    if (!s.is_object() || !s.contains(key)) return fallback;
    const auto& v = s[key];
    // is_number goes first because get<double> throws on other types. The bounds are inclusive and
    // nothing is clamped: with 0 to 1, 1 is taken but 1.5 gives the fallback.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
        log::error("settings: {}.{} must be a number from {} to {}; using {}", where, key, lo, hi, fallback);
        return fallback;
    }
    return v.get<double>();
}

}  // namespace dravio::platform
