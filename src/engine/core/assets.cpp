/*
 * Finds the game's data folder and reads files from it, with parsed JSON kept in memory. An asset
 * path goes through file() to a full path, readText fetches it within a size limit, and parseJson
 * turns it into a document that readJson caches. The root and the cache are shared by the whole
 * process, so setRoot comes before any lookup.
 */
#include "engine/core/assets.hpp"

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/json_read.hpp"
#include "engine/files/file_io.hpp"

namespace dravio::Assets {

namespace fs = std::filesystem;

namespace {
fs::path g_root;
std::map<std::string, nlohmann::json> g_cache;
}  // namespace

void setRoot(const fs::path& r) {
    g_root = r;
    // The cache's keys are relative paths, which name other files under a new root.
    g_cache.clear();
}

const fs::path& root() { return g_root; }

fs::path locateDefault(const char* argv0) {
    // A folder set by hand is taken as it is, without looking for scenes in it.
    if (const char* env = std::getenv("DRAVIO_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    if (!exe.empty()) {
        const fs::path dir = exe.parent_path();
        // For /opt/game/bin/dravio this tries /opt/game/bin/assets, /opt/game/assets and
        // /opt/game/share/dravio/assets; the first that contains "scenes" wins.
        for (const fs::path& cand : {dir / "assets", dir.parent_path() / "assets", dir / "../share/dravio/assets"})
            if (fs::exists(cand / "scenes", ec)) return fs::weakly_canonical(cand, ec);
    }
    return DRAVIO_SOURCE_ASSETS;
}

fs::path file(const std::string& assetPath, const std::string& ext) {
    fs::path p = g_root / assetPath;
    // "cars/car0" becomes "cars/car0.json", while any name with a dot in its last part, such as
    // "car.v2", already counts as having an extension.
    if (!p.has_extension()) p += ext;
    return p;
}

bool exists(const std::string& assetPath, const std::string& ext) {
    std::error_code ec;
    return fs::is_regular_file(file(assetPath, ext), ec);
}

std::string displayName(const std::string& assetPath, const std::string& ext) {
    fs::path p = fs::path("assets") / assetPath;
    if (!p.has_extension()) p += ext;
    return p.string();
}

std::optional<std::string> readText(const fs::path& path, size_t maxBytes, std::string& error) {
    std::string text;
    switch (readFileLimited(path, maxBytes, text, error)) {
        case FileRead::Ok: return text;
        // A refused file keeps the reason readFileLimited gave; a missing one gets its text here.
        case FileRead::Missing: error = "file not found"; return std::nullopt;
        case FileRead::Refused: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<nlohmann::json> readJson(const std::string& assetPath, std::string& error) {
    if (auto it = g_cache.find(assetPath); it != g_cache.end()) return it->second;
    const fs::path p = file(assetPath);
    const JsonLimits limits;
    // Never more than the limit is read (a huge file must not fill the memory first), and only
    // from a regular file: a FIFO or a device in the assets is refused, never waited on.
    std::string why;
    auto text = readText(p, limits.maxBytes, why);
    if (!text) {
        error = displayName(assetPath) + ": " + why;
        return std::nullopt;
    }
    auto j = parseJson(*text, displayName(assetPath), error);
    // Only successes are kept, so a file that failed is read again on the next call. Callers get a
    // copy and cannot change the cached document.
    if (j) g_cache[assetPath] = *j;
    return j;
}

std::optional<nlohmann::json> parseJson(std::string_view text, const std::string& label, std::string& error) {
    std::string why;
    auto j = parseJsonLimited(text, why);
    if (!j) error = label + ":" + why;
    return j;
}

void clearCache() { g_cache.clear(); }

}  // namespace dravio::Assets
