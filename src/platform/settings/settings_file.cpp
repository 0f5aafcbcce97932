/*
 * Reads JSON settings and hands out checked values, so that a bad file, section or entry costs a
 * log line and a default, not a failure. readSettingsFile keeps one parsed document per path and
 * reads again when the file's stat data changes; readSettingsSection picks one object out of it.
 * The setting... functions then take single values from that section. The kept documents are
 * shared between threads under g_keptMutex, and callers get copies.
 */
#include "platform/settings/settings_file.hpp"

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"

namespace dravio::platform {

namespace {

// One reading of a settings file, kept while the file is the same one (same inode, size and
// modification time): the start-up asks for its sections many times.
struct KeptSettings {
    dev_t dev = 0;
    ino_t ino = 0;
    // No real file has size -1, so a fresh entry never matches and its first use reads the file.
    off_t size = -1;
    timespec mtime{};
    mode_t mode = 0;
    nlohmann::json document = nlohmann::json::object();
};

std::mutex g_keptMutex;
std::map<std::string, KeptSettings> g_kept;

// Yields an object in every case, which lets readSettingsSection look up keys without checking the
// type.
nlohmann::json readDocument(const std::filesystem::path& file) {
    std::string text, error;
    switch (readFileLimited(file, kMaxSettingsBytes, text, error)) {
        case FileRead::Missing: return nlohmann::json::object();
        case FileRead::Refused:
            log::error("settings: {}; every setting takes its default", excerpt(error, 300));
            return nlohmann::json::object();
        case FileRead::Ok: break;
    }
    std::string why;
    auto j = parseJsonLimited(text, why, JsonLimits{kMaxSettingsBytes, kMaxSettingsDepth});
    if (!j) {
        log::error("{}:{} (not valid JSON); every setting takes its default", file.string(), why);
        return nlohmann::json::object();
    }
    if (!j->is_object()) {
        log::error("{}: the settings must be one JSON object; every setting takes its default", file.string());
        return nlohmann::json::object();
    }
    return std::move(*j);
}

}  // namespace

nlohmann::json readSettingsFile(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return nlohmann::json::object();  // no settings: every default
    // Held through the read as well, so threads asking at once parse a changed file only once.
    std::lock_guard lock(g_keptMutex);
    KeptSettings& k = g_kept[file.string()];
    // The mode counts too: a chmod can make a file readable without touching its modification
    // time.
    if (k.dev != st.st_dev || k.ino != st.st_ino || k.size != st.st_size || k.mode != st.st_mode ||
        k.mtime.tv_sec != st.st_mtim.tv_sec || k.mtime.tv_nsec != st.st_mtim.tv_nsec) {
        // A refused or malformed file is kept as an empty object, so its error is logged once per
        // change of the file, not at each call.
        k.document = readDocument(file);
        // The stamp comes from the stat made before reading. If the file is replaced in between,
        // the next call sees a difference and reads again.
        k.dev = st.st_dev;
        k.ino = st.st_ino;
        k.size = st.st_size;
        k.mode = st.st_mode;
        k.mtime = st.st_mtim;
    }
    return k.document;
}

nlohmann::json readSettingsSection(const std::filesystem::path& dataDir, const std::string& section) {
    const std::filesystem::path file = dataDir / "settings.json";
    const nlohmann::json j = readSettingsFile(file);
    // Needed before the lookups below: j is const, and operator[] on a const object must not be
    // given a missing key.
    if (!j.contains(section)) return nlohmann::json::object();
    if (!j[section].is_object()) {
        log::error("{}: \"{}\" must be an object; its settings take their defaults", file.string(), excerpt(section));
        return nlohmann::json::object();
    }
    return j[section];
}

// A missing key gives the fallback silently; a value of the wrong type is logged as well. An empty
// text counts as set and is returned.
std::string settingString(const nlohmann::json& s, const char* key, const std::string& fallback,
                          const std::string& where) {
    if (!s.is_object() || !s.contains(key)) return fallback;
    if (!s[key].is_string()) {
        log::error("settings: {}.{} must be a text; using \"{}\"", where, key, fallback);
        return fallback;
    }
    return s[key].get<std::string>();
}

bool settingBool(const nlohmann::json& s, const char* key, bool fallback, const std::string& where) {
    if (!s.is_object() || !s.contains(key)) return fallback;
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
    // Both bounds are allowed, and a value outside them is replaced, not clamped: with 0 to 1 and
    // a fallback of 0.5, 1.2 gives 0.5. NaN would pass both comparisons, hence isfinite.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi) {
        log::error("settings: {}.{} must be a number from {} to {}; using {}", where, key, lo, hi, fallback);
        return fallback;
    }
    return v.get<double>();
}

}  // namespace dravio::platform
