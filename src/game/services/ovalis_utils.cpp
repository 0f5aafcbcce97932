/*
 * Tells whether a desktop app is installed by looking for its "<id>.desktop" file in the
 * "applications" folder of each XDG data directory. DataDirs reads the environment anew on each
 * call, unless a test has set its own list, which the mutex guards.
 */
#include "game/services/ovalis_utils.hpp"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/log.hpp"

namespace dravio {

namespace {
std::mutex gDirsMutex;
// No value means the real environment; an empty list means no directories, so nothing counts as
// installed.
std::optional<std::vector<std::filesystem::path>> gTestDirs;

// The id becomes part of a file name, so slashes, a leading dot and ".." are refused:
// "com.dravio.game" passes, "a/b" does not.
bool isEntryId(const std::string& id) {
    if (id.empty() || id.size() > 200 || id.front() == '.' || id.find("..") != std::string::npos) return false;
    for (unsigned char c : id)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

// Keeps absolute parts only: "/a:b:/c" gives "/a" and "/c".
void splitInto(const char* list, std::vector<std::filesystem::path>& out) {
    std::string s(list);
    size_t start = 0;
    while (start <= s.size()) {
        const size_t end = s.find(':', start);
        const std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty() && part.front() == '/') out.emplace_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}
}  // namespace

std::vector<std::filesystem::path> Utils::DataDirs() {
    {
        std::lock_guard lock(gDirsMutex);
        if (gTestDirs) return *gTestDirs;
    }
    std::vector<std::filesystem::path> dirs;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && home[0] == '/')
        dirs.emplace_back(home);
    else if (const char* h = std::getenv("HOME"); h && h[0] == '/')
        dirs.emplace_back(std::filesystem::path(h) / ".local/share");
    const char* list = std::getenv("XDG_DATA_DIRS");
    splitInto(list && list[0] ? list : "/usr/local/share:/usr/share", dirs);
    return dirs;
}

void Utils::SetDataDirsForTesting(std::optional<std::vector<std::filesystem::path>> dirs) {
    std::lock_guard lock(gDirsMutex);
    gTestDirs = std::move(dirs);
}

bool Utils::CheckAppInstalled(const std::string& bundleId) {
    if (bundleId.empty()) return false;
    if (!isEntryId(bundleId)) {
        log::error("app installed check: '{}' is not an app id; taken as not installed", bundleId);
        return false;
    }
    for (const auto& dir : DataDirs()) {
        // With an error code, a missing or unreadable directory counts as "not here" instead of
        // throwing, and the search goes on.
        std::error_code ec;
        if (std::filesystem::is_regular_file(dir / "applications" / (bundleId + ".desktop"), ec)) return true;
    }
    return false;
}

}  // namespace dravio
