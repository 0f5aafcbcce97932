#pragma once
// The house ads service: the game's own rewarded reel, with no network and no tracking. A load
// takes a moment on the service's thread, so its answer arrives off the main thread as a
// network's would; showing covers the screen with the reel (HouseReel) for its length, pays
// once the countdown has run out, and closes with the reel's close button or the back key.
#include <atomic>
#include <memory>

#include "platform/ads/ads_service.hpp"
#include "platform/worker/callback_worker.hpp"

namespace dravio::platform {

class HouseAdsService final : public AdsService {
public:
    HouseAdsService(double reelSeconds, double loadSeconds);
    ~HouseAdsService() override;
    const char* name() const override { return "house"; }
    void initialize(std::function<void()> onComplete) override;
    void loadRewardedAd(const std::string& adUnitId, LoadCallback onLoaded) override;

    double reelSeconds() const { return reelSeconds_; }

private:
    double reelSeconds_;
    double loadSeconds_;
    CallbackWorker worker_;  // last: stops before the rest goes
};

// One loaded reel; it is shown once. It reports to whichever service is installed when it ends
// (a reel may outlive the service that loaded it).
class HouseRewardedAd final : public RewardedAd, public std::enable_shared_from_this<HouseRewardedAd> {
public:
    explicit HouseRewardedAd(double reelSeconds) : reelSeconds_(reelSeconds) {}
    bool canShowAd() const override { return state_.load() == State::Ready; }
    void show(std::function<void(const AdReward*)> onReward) override;

private:
    enum class State { Ready, Showing, Done };
    double reelSeconds_;
    std::atomic<State> state_{State::Ready};
};

}  // namespace dravio::platform
