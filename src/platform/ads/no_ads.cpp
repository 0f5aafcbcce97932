/*
 * Answers both requests inside the call, on the caller's thread; the load error sits on the stack,
 * gone once the call returns.
 */
#include "platform/ads/no_ads.hpp"

namespace dravio::platform {

void NoAdsService::initialize(std::function<void()> onComplete) {
    markInitialized();
    if (onComplete) onComplete();
}

void NoAdsService::loadRewardedAd(const std::string&, LoadCallback onLoaded) {
    setSlotState(AdSlotState::Failed);
    const AdError e{"videos are switched off (ads backend \"none\")"};
    if (onLoaded) onLoaded(nullptr, &e);
}

}  // namespace dravio::platform
