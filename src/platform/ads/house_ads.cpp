/*
 * Answers starts and loads from the worker thread and shows the reel from the main thread. A load
 * yields a HouseRewardedAd, whose show() opens the HouseReel and hands it a callback for the end.
 * That callback moves the slot to Closed, pays if the reel was watched to the end, then raises
 * closed.
 */
#include "platform/ads/house_ads.hpp"

#include <algorithm>

#include "platform/ads/house_reel.hpp"

namespace dravio::platform {

// A reel lasts at least 1 second, and a negative load time becomes 0.
HouseAdsService::HouseAdsService(double reelSeconds, double loadSeconds)
    : reelSeconds_(std::max(1.0, reelSeconds)), loadSeconds_(std::max(0.0, loadSeconds)) {}

HouseAdsService::~HouseAdsService() = default;

void HouseAdsService::initialize(std::function<void()> onComplete) {
    worker_.post([this, onComplete = std::move(onComplete)] {
        markInitialized();
        note("house ads: ready, reel of " + std::to_string(static_cast<int>(reelSeconds_)) + " s");
        if (onComplete) onComplete();
    });
}

void HouseAdsService::loadRewardedAd(const std::string& adUnitId, LoadCallback onLoaded) {
    setSlotState(AdSlotState::Loading);
    note("house ads: loading a reel for " + adUnitId);
    worker_.post(
        [this, onLoaded = std::move(onLoaded)] {
            auto ad = std::make_shared<HouseRewardedAd>(reelSeconds_);
            setSlotState(AdSlotState::Loaded);
            if (onLoaded) onLoaded(ad, nullptr);
        },
        loadSeconds_);
}

void HouseRewardedAd::show(std::function<void(const AdReward*)> onReward) {
    State expected = State::Ready;
    // The atomic exchange lets one call through; later ones fail while the reel is showing or
    // done.
    if (!state_.compare_exchange_strong(expected, State::Showing)) {
        raiseFailedToShow({"this reel has already been shown"});
        return;
    }
    // The captured pointer keeps the ad alive until the reel ends, even if the caller drops it.
    auto self = shared_from_this();
    const bool opened = HouseReel::open(reelSeconds_, [self, onReward = std::move(onReward)](bool earned) {
        self->state_.store(State::Done);
        adsService().setSlotState(AdSlotState::Closed);
        adsService().note(earned ? "house ads: reel watched to the end" : "house ads: reel closed early");
        if (earned && onReward) {
            const AdReward reward{"reward", 1};
            onReward(&reward);
        }
        self->raiseClosed();
    });
    if (!opened) {
        // Nothing was shown, so the ad can be tried again.
        state_.store(State::Ready);
        raiseFailedToShow({"there is no screen to show the reel on"});
        return;
    }
    adsService().setSlotState(AdSlotState::Showing);
    raiseOpened();
    raiseImpression();
}

}  // namespace dravio::platform
