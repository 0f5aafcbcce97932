/*
 * Reads two page addresses from the "links" settings and blanks those that fail a plain prefix and
 * character check, so callers need only test for empty.
 */
#include "platform/settings/link_addresses.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "platform/settings/settings_file.hpp"

namespace dravio::platform {

bool LinkAddresses::acceptable(const std::string& a) {
    const std::string http = "http://", https = "https://";
    size_t host = 0;
    if (a.rfind(https, 0) == 0)
        host = https.size();
    else if (a.rfind(http, 0) == 0)
        host = http.size();
    else
        return false;
    if (a.size() <= host || a[host] == '/') return false;
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

LinkAddresses LinkAddresses::load(const std::filesystem::path& dataDir) {
    LinkAddresses a;
    const nlohmann::json section = readSettingsSection(dataDir, "links");
    auto take = [&](const char* key, std::string& into) {
        // `into` is still empty here and serves as the fallback.
        std::string v = settingString(section, key, into, "links");
        if (!v.empty() && !acceptable(v)) {
            log::error("settings: links.{} is not an http or https address; that page is left out", key);
            v.clear();
        }
        into = std::move(v);
    };
    take("termsOfService", a.termsOfService);
    take("privacyPolicy", a.privacyPolicy);
    return a;
}

}  // namespace dravio::platform
