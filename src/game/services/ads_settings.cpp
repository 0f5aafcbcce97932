#include "game/services/ads_settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "game/services/my_admob_manager.hpp"
#include "platform/settings/settings_file.hpp"

namespace dravio {

// The defaults are read from the same static fields that applyToManager writes, so they are
// whatever the manager holds at the time of the call.
AdsSettings AdsSettings::builtIn() {
    AdsSettings s;
    s.rewardedId = MyAdmobManager::productionRewardedId;
    s.testRewardedId = MyAdmobManager::testRewardedId;
    s.testDeviceId = MyAdmobManager::testDeviceId;
    return s;
}

namespace {
// The parameter is unsigned char because isxdigit is undefined for negative values, which a plain
// char can hold.
bool isHex32(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}
}  // namespace

AdsSettings AdsSettings::fromFile(const std::filesystem::path& file) {
    AdsSettings out = builtIn();
    // The shared reading of settings.json: limited, and said once in the log when it is bad.
    const nlohmann::json j = platform::readSettingsFile(file);
    if (!j.contains("ads")) return out;
    const auto& a = j["ads"];
    if (!a.is_object()) {
        log::error("{}: \"ads\" must be an object; the videos use their built-in settings", file.string());
        return out;
    }
    const std::string where = file.string();
    auto text = [&](const char* name, std::string& target, auto problemOf) {
        if (!a.contains(name)) return;
        if (!a[name].is_string()) {
            log::error("{}: ads.{} must be a text, not {}; keeping \"{}\"", where, name, jsonExcerpt(a[name]), target);
            return;
        }
        const std::string v = a[name].get<std::string>();
        if (const std::string p = problemOf(v); !p.empty()) {
            log::error("{}: ads.{} {}; keeping \"{}\"", where, name, p, target);
            return;
        }
        target = v;
    };
    auto number = [&](const char* name, double& target, double lo, double hi) {
        if (!a.contains(name)) return;
        if (!a[name].is_number() || a[name].get<double>() < lo || a[name].get<double>() > hi) {
            log::error("{}: ads.{} must be a number from {} to {}; keeping {}", where, name, lo, hi, target);
            return;
        }
        target = a[name].get<double>();
    };
    text("backend", out.service.backend, [](const std::string& v) -> std::string {
        const auto& names = platform::adsBackendNames();
        if (std::find(names.begin(), names.end(), v) != names.end()) return {};
        return "is \"" + excerpt(v) + "\", not one of house, none, scripted";
    });
    auto notEmpty = [](const std::string& v) -> std::string { return v.empty() ? "is empty" : ""; };
    text("rewardedId", out.rewardedId, notEmpty);
    text("testRewardedId", out.testRewardedId, notEmpty);
    text("testDeviceId", out.testDeviceId,
         [](const std::string& v) -> std::string { return isHex32(v) ? "" : "must be 32 hexadecimal digits"; });
    number("reelSeconds", out.service.reelSeconds, kMinReelSeconds, kMaxReelSeconds);
    number("houseLoadSeconds", out.service.houseLoadSeconds, 0, kMaxLoadSeconds);
    if (a.contains("enableTestAds")) {
        if (a["enableTestAds"].is_boolean())
            out.enableTestAds = a["enableTestAds"].get<bool>();
        else
            log::error("{}: ads.enableTestAds must be true or false; keeping false", where);
    }
    return out;
}

// Must run before the manager uses its ids, since these fields are static and shared by the whole
// program.
void AdsSettings::applyToManager() const {
    MyAdmobManager::productionRewardedId = rewardedId;
    MyAdmobManager::testRewardedId = testRewardedId;
    MyAdmobManager::testDeviceId = testDeviceId;
    MyAdmobManager::enableTestAds = enableTestAds;
}

}  // namespace dravio
