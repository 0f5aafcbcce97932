#include "platform/settings/link_addresses.hpp"

#include "engine/core/log.hpp"
#include "platform/settings/settings_file.hpp"

namespace dravio::platform {

LinkAddresses LinkAddresses::builtIn() {
    LinkAddresses a;
    a.termsOfService = "https://dravio.example/terms";
    a.privacyPolicy = "https://dravio.example/privacy";
    a.appPage = "https://dravio.example/store/dravio";
    a.developerPage = "https://dravio.example/store/developer";
    a.otherGame1 = "https://dravio.example/store/night-courier";
    a.otherGame2 = "https://dravio.example/store/harbour-parking";
    a.otherGame3 = "https://dravio.example/store/snow-rally";
    return a;
}

bool LinkAddresses::acceptable(const std::string& a) {
    const std::string http = "http://", https = "https://";
    size_t host = 0;
    if (a.rfind(https, 0) == 0) host = https.size();
    else if (a.rfind(http, 0) == 0) host = http.size();
    else return false;
    if (a.size() <= host || a[host] == '/') return false;
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

LinkAddresses LinkAddresses::load(const std::filesystem::path& dataDir) {
    LinkAddresses a = builtIn();
    const nlohmann::json section = readSettingsSection(dataDir, "links");
    auto take = [&](const char* key, std::string& into) {
        std::string v = settingString(section, key, into, "links");
        if (!v.empty() && !acceptable(v)) {
            log::error("settings: links.{} is not an http or https address; that page is left out", key);
            v.clear();
        }
        into = std::move(v);
    };
    take("termsOfService", a.termsOfService);
    take("privacyPolicy", a.privacyPolicy);
    take("appPage", a.appPage);
    take("developerPage", a.developerPage);
    take("otherGame1", a.otherGame1);
    take("otherGame2", a.otherGame2);
    take("otherGame3", a.otherGame3);
    return a;
}

}  // namespace dravio::platform
