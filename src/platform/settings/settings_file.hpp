#pragma once
// One section of the player's settings file, <dataDir>/settings.json:
//
//     { "games": { "backend": "local" }, "analytics": { "enabled": false } }
//
// A missing file or section is no fault (everything has its default); a malformed file or a
// section that is not an object is reported once with the file's name and ignored.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace dravio::platform {

// The section as an object; an empty object when the file or the section is missing or bad.
nlohmann::json readSettingsSection(const std::filesystem::path& dataDir, const std::string& section);

// Typed reads from a section: the default, with an error naming `where`, when the value has
// another type or lies outside [lo, hi].
std::string settingString(const nlohmann::json& section, const char* key, const std::string& fallback,
                          const std::string& where);
bool settingBool(const nlohmann::json& section, const char* key, bool fallback, const std::string& where);
double settingNumber(const nlohmann::json& section, const char* key, double fallback, double lo, double hi,
                     const std::string& where);

}  // namespace dravio::platform
