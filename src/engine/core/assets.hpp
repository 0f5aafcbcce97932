#pragma once
// The game's data files. Asset paths are relative and without extension ("cars/car0");
// scenes live under scenes/.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace dravio::Assets {

// Sets the folder of the game's data files.
void setRoot(const std::filesystem::path& root);
const std::filesystem::path& root();
// The folder the build found: $DRAVIO_ASSETS, next to the binary, or the source tree.
std::filesystem::path locateDefault(const char* argv0);

// Full path of an asset file; `ext` is added when the path has none.
std::filesystem::path file(const std::string& assetPath, const std::string& ext = ".json");
bool exists(const std::string& assetPath, const std::string& ext = ".json");
// Human-readable name of an asset file for messages ("assets/cars/car2.json").
std::string displayName(const std::string& assetPath, const std::string& ext = ".json");

// Parsed JSON of a data file, cached. On failure returns nullopt and sets `error` to a message
// naming the file and the line.
// Files past the size or nesting limits of JsonLimits are refused the same way.
std::optional<nlohmann::json> readJson(const std::string& assetPath, std::string& error);
// The parse behind readJson, for a text already read; `label` names it in the message.
std::optional<nlohmann::json> parseJson(std::string_view text, const std::string& label, std::string& error);
void clearCache();

// Text of a file next to the assets (whole file, at most `maxBytes`); nullopt, with `error`
// saying why, when it is missing, not a regular file, too large or unreadable.
std::optional<std::string> readText(const std::filesystem::path& path, size_t maxBytes, std::string& error);

}  // namespace dravio::Assets
