#pragma once
// OvalisConfig — how the promotion client starts: how old a kept remote configuration may be,
// which entries ship their pictures with the game (listed without a download), and this
// game's own package id (never promoted to its own players). Built by chaining:
//
//     OvalisConfig().ExpireRemoteConfig(std::chrono::hours(5)).IgnoreAppBundleId("com.dravio.game")
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace dravio {

class OvalisConfig {
public:
    using Span = std::chrono::seconds;

    OvalisConfig& ExpireRemoteConfig(Span span) {
        mRemoteConfigExpiration = span;
        return *this;
    }
    // A missing list keeps the one set before.
    OvalisConfig& ExcludeDownloadAdIds(const std::optional<std::vector<std::string>>& ids) {
        if (ids) mExcludeDownloadAdList = *ids;
        return *this;
    }
    OvalisConfig& IgnoreAppBundleId(std::string id) {
        mIgnoredAppBundleId = std::move(id);
        return *this;
    }

    Span RemoteConfigExpiration() const { return mRemoteConfigExpiration; }
    const std::vector<std::string>& ExcludeDownloadAdList() const { return mExcludeDownloadAdList; }
    const std::string& IgnoredAppBundleId() const { return mIgnoredAppBundleId; }

private:
    Span mRemoteConfigExpiration = std::chrono::hours(12);
    std::vector<std::string> mExcludeDownloadAdList;
    std::string mIgnoredAppBundleId;
};

}  // namespace dravio
