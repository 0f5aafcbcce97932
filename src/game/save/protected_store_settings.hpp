#pragma once
// The scrambling keys and the symbol alphabet of the protected store. They are settings, read
// at start-up from the "protectedStore" section of <dataDir>/settings.json:
//
//     { "protectedStore": { "keyA": "...", "keyB": "...", "alphabet": "..." } }
//
// Missing entries take the built-in values. Every install must use the same three values:
// with others, the economy values already saved read as their defaults.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/settings/settings_file.hpp"

namespace dravio {

struct ProtectedStoreSettings {
    std::string keyA;      // 9 lower-case letters; scrambles the primary copy
    std::string keyB;      // 9 other lower-case letters; scrambles the control copy
    std::string alphabet;  // 65 distinct printable ASCII symbols; the encoder uses 0..63

    static constexpr size_t kKeyLength = 9;
    static constexpr size_t kAlphabetLength = 65;

    static ProtectedStoreSettings builtIn();

    // What is wrong with a key or an alphabet; empty when it is fine.
    static std::string keyProblem(const std::string& key);
    static std::string alphabetProblem(const std::string& alphabet);

    // Reads the settings file; each missing or invalid entry falls back to its built-in value,
    // each invalid one (and a malformed file) with a logged error.
    static ProtectedStoreSettings fromFile(const std::filesystem::path& settingsFile);
    // The same for the file's text; `label` names it in messages.
    static ProtectedStoreSettings fromText(std::string_view text, const std::string& label);
    // The settings file is a few lines; anything far larger is not one.
    static constexpr size_t kMaxSettingsBytes = platform::kMaxSettingsBytes;

    // The settings in use (the built-in ones until `use` is called).
    static const ProtectedStoreSettings& current();
    // Position of a symbol in the current alphabet, -1 when it is not in it.
    static int symbolPosition(unsigned char symbol);
    static void use(const ProtectedStoreSettings& s);
    // Start-up: fromFile(<dataDir>/settings.json), then use it.
    static void loadAtStartUp(const std::filesystem::path& dataDir);

private:
    static ProtectedStoreSettings fromDocument(const nlohmann::json& document, const std::string& label);
};

}  // namespace dravio
