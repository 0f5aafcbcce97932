#pragma once
// The rewarded-video settings, read at start-up from the "ads" section of
// <dataDir>/settings.json:
//
//     { "ads": { "backend": "house", "reelSeconds": 15,
//                "rewardedId": "...", "testRewardedId": "...", "testDeviceId": "<32 hex digits>",
//                "enableTestAds": false } }
//
// "backend" is "house" (the game's own reel, the default), "none" (never a video) or
// "scripted" (automation). Missing entries keep their built-in values; a wrong one is logged
// and keeps its built-in value too.
#include <filesystem>
#include <string>

#include "platform/ads/ads_service.hpp"

namespace dravio {

struct AdsSettings {
    platform::AdsConfig service;
    std::string rewardedId;
    std::string testRewardedId;
    std::string testDeviceId;
    bool enableTestAds = false;

    static constexpr double kMinReelSeconds = 1, kMaxReelSeconds = 600;
    static constexpr double kMaxLoadSeconds = 30;

    static AdsSettings builtIn();
    static AdsSettings fromFile(const std::filesystem::path& settingsFile);
    // Puts the ids and the test switch into MyAdmobManager.
    void applyToManager() const;
};

}  // namespace dravio
