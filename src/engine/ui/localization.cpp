/*
 * Keeps one table of texts for the whole program and answers key lookups from it. Lookups and
 * language switches first make sure the default asset has been tried, so callers need no set-up
 * call. A load parses into local containers and swaps them in only once the data has passed its
 * checks. Loads that succeed, language switches and resets raise a version number, which tells
 * holders of looked-up text to fetch it again.
 */
#include "engine/ui/localization.hpp"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

namespace {

struct Table {
    std::vector<std::string> languages;
    std::map<std::string, std::vector<std::string>> rows;
    std::string language = "English";
    // Index of `language` in `languages` and in every row; pickColumn must run after either
    // changes to keep them in step.
    size_t column = 0;
    bool loaded = false;  // a load was attempted (successful or not)
    // Starts at 1, so it differs from the 0 that a new Label holds.
    uint64_t version = 1;
    std::set<std::string> warned;
};

Table& table() {
    static Table t;
    return t;
}

// loadAsset sets `loaded` before it reads, so a failed read is not repeated on each lookup; only
// reset() makes the next lookup try again.
void ensureLoaded() {
    if (!table().loaded) Localization::loadAsset();
}

// With the languages English and Turkish, "Turkish" gives column 1, while an unknown "German" is
// logged and becomes English, column 0. With no languages at all the wanted name is kept, so that
// a later load can still match it.
void pickColumn(Table& t) {
    for (size_t i = 0; i < t.languages.size(); ++i) {
        if (t.languages[i] == t.language) {
            t.column = i;
            return;
        }
    }
    if (t.languages.empty()) {
        t.column = 0;
        return;
    }
    log::warn("localization: no texts in the language '{}'; using {}", t.language, t.languages[0]);
    t.language = t.languages[0];
    t.column = 0;
}

}  // namespace

// Scripts can read and switch the language: {"set": {"path": "Localization.language", ...}}.
DRAVIO_STATIC_FIELDS(Localization) {
    v.property("language", PropertyField(
                               "string", [] { return Json(Localization::language()); },
                               [](const Json& j, FieldContext& ctx) {
                                   if (!j.is_string()) return ctx.fail("expected a language name, got " + j.dump());
                                   Localization::setLanguage(j.get<std::string>());
                                   return true;
                               }))
        .unit("language name")
        .about("the language the labels show (\"English\", \"Turkish\" ...)");
}

const std::string& Localization::language() {
    ensureLoaded();
    return table().language;
}

void Localization::setLanguage(const std::string& name) {
    // The table has to be there before the name is matched, or pickColumn would find no columns to
    // search.
    ensureLoaded();
    Table& t = table();
    t.language = name;
    pickColumn(t);
    ++t.version;
}

const std::vector<std::string>& Localization::languages() {
    ensureLoaded();
    return table().languages;
}

bool Localization::has(const std::string& key) {
    ensureLoaded();
    return table().rows.count(key) != 0;
}

// Falls back in steps: the current column, then the first column, then the key. With the row
// "GO!", "" and column 1 the result is "GO!"; a row too short for the column is treated the same
// way.
std::string Localization::get(const std::string& key, bool warnIfMissing) {
    ensureLoaded();
    Table& t = table();
    auto it = t.rows.find(key);
    if (it == t.rows.end()) {
        // The key is recorded only when a warning is wanted, so a silent lookup does not use up
        // the one warning for that key.
        if (warnIfMissing && t.warned.insert(key).second) log::warn("localization: no text for the key '{}'", key);
        return key;
    }
    const auto& row = it->second;
    if (t.column < row.size() && !row[t.column].empty()) return row[t.column];
    if (!row.empty() && !row[0].empty()) return row[0];
    return key;
}

bool Localization::loadJson(const Json& data, const std::string& source) {
    Table& t = table();
    // Set before the checks, so that a table passed in directly is not replaced by the default
    // asset at the next lookup.
    t.loaded = true;
    if (!data.is_object() || !data.contains("languages") || !data["languages"].is_array() || !data.contains("keys") ||
        !data["keys"].is_object()) {
        log::error("{}: expected {{\"languages\": [...], \"keys\": {{...}}}}", source);
        return false;
    }
    std::vector<std::string> langs;
    for (const Json& l : data["languages"]) {
        if (!l.is_string() || l.get<std::string>().empty()) {
            log::error("{}: language names must be texts, got {}", source, l.dump());
            return false;
        }
        langs.push_back(l.get<std::string>());
    }
    if (langs.empty()) {
        log::error("{}: no languages", source);
        return false;
    }
    std::map<std::string, std::vector<std::string>> rows;
    for (auto& [key, texts] : data["keys"].items()) {
        if (!texts.is_array()) {
            log::warn("{}: key '{}' skipped: expected an array of texts", source, key);
            continue;
        }
        std::vector<std::string> row;
        bool ok = true;
        for (const Json& s : texts) {
            if (s.is_string()) {
                row.push_back(s.get<std::string>());
            } else if (s.is_null()) {
                // A null holds its place with an empty text. Without it, the texts after it would
                // move one column to the left and show in the wrong language.
                row.emplace_back();
            } else {
                ok = false;
                break;
            }
        }
        if (!ok) {
            log::warn("{}: key '{}' skipped: its texts must be strings", source, key);
            continue;
        }
        if (row.size() > langs.size())
            log::warn("{}: key '{}' has {} texts for {} languages; the extra ones are ignored", source, key, row.size(),
                      langs.size());
        rows.emplace(key, std::move(row));
    }
    t.languages = std::move(langs);
    t.rows = std::move(rows);
    // A key reported against the old table may be reported again if the new one lacks it too.
    t.warned.clear();
    // Runs after the new languages are in place: the chosen name survives a reload, but its column
    // may have moved.
    pickColumn(t);
    ++t.version;
    return true;
}

bool Localization::loadAsset(const std::string& assetPath) {
    table().loaded = true;
    std::string err;
    auto data = Assets::readJson(assetPath, err);
    if (!data) {
        log::error("localization: {}", err);
        return false;
    }
    return loadJson(*data, Assets::displayName(assetPath));
}

void Localization::reset() {
    Table& t = table();
    // The version is carried over the reset, because going back to 1 could match a number a label
    // has already seen and leave its old text showing.
    const uint64_t v = t.version;
    t = Table{};
    t.version = v + 1;
}

uint64_t Localization::version() { return table().version; }

}  // namespace dravio
