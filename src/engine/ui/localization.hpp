#pragma once
// Localization — the table of the texts the game shows, one row per key and one column per
// language, and the current language by name. Read from the data file "localization"
// (assets/localization.json):
//
//   { "languages": ["English", "Turkish", ...],
//     "keys": { "label_go": ["GO!", "BAŞLA!", ...], ... } }
//
// A key that the table lacks reads as the key itself (logged once per key); a text missing in
// the current language falls back to the first language's.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/fields.hpp"

namespace dravio {

class Localization {
public:
    static constexpr const char* kAssetPath = "localization";

    // The current language's name ("English" until another is set).
    static const std::string& language();
    // Switches the language; labels with a key follow at their next use. A name without a
    // column in the table is logged and the first language is used instead.
    static void setLanguage(const std::string& name);
    static const std::vector<std::string>& languages();

    // Text of a key in the current language; the key itself when missing (with a warning the
    // first time when `warnIfMissing`).
    static std::string get(const std::string& key, bool warnIfMissing = true);
    static bool has(const std::string& key);

    // Replaces the table. False, with the reason logged, when the data is malformed; then the
    // table stays as it was. Rows with bad entries are skipped with a warning.
    static bool loadJson(const Json& data, const std::string& sourceName);
    // Reads the table file from the assets (done by itself on first use).
    static bool loadAsset(const std::string& assetPath = kAssetPath);
    // Forgets the table and the language (tests; a new asset root).
    static void reset();

    // Grows whenever the table or the language changes; labels compare it to refresh.
    static uint64_t version();
};

}  // namespace dravio
