#pragma once
// The ads service of a game without videos: it starts, and every load ends with an error, so
// every screen takes its no-video path.
#include "platform/ads/ads_service.hpp"

namespace dravio::platform {

class NoAdsService final : public AdsService {
public:
    const char* name() const override { return "none"; }
    void initialize(std::function<void()> onComplete) override;
    void loadRewardedAd(const std::string& adUnitId, LoadCallback onLoaded) override;
};

}  // namespace dravio::platform
