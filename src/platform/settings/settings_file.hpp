#pragma once
// One section of the player's settings file, <dataDir>/settings.json:
//
//     { "games": { "backend": "local" }, "analytics": { "enabled": false } }
//
// A missing file or section is no fault (everything has its default); a malformed file or a
// section that is not an object is reported once with the file's name and ignored.
//
// The file is read once, through the same limited reader as the scenes (a size and a nesting
// limit, never more than kMaxSettingsBytes read, never blocking on a FIFO or a device), and kept
// for as long as it stays the same file: the services asking for their sections at start-up
// share that one reading.
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dravio::platform {

inline constexpr size_t kMaxSettingsBytes = 1u << 20;
inline constexpr int kMaxSettingsDepth = 32;

// The whole document of a settings file as an object; an empty object when the file is missing
// or bad (said once in the log).
nlohmann::json readSettingsFile(const std::filesystem::path& file);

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
