#pragma once
// The scripted ads service: tests and automation scripts decide every answer (through the
// ScriptedAds component or directly), and each answer is delivered from the service's own
// thread while the caller waits, so that a script gets the same frames on every run.
#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include "platform/ads/ads_service.hpp"
#include "platform/worker/callback_worker.hpp"

namespace dravio::platform {

class ScriptedRewardedAd;

class ScriptedAdsService final : public AdsService {
public:
    ScriptedAdsService();
    ~ScriptedAdsService() override;
    const char* name() const override { return "scripted"; }
    // The installed scripted service, or null.
    static ScriptedAdsService* current();

    void initialize(std::function<void()> onComplete) override;
    void loadRewardedAd(const std::string& adUnitId, LoadCallback onLoaded) override;

    // ---- what the script decides (main thread) ----
    bool autoInit = true;           // initialize completes at once
    bool autoLoad = true;           // each load is answered at once with `loadResult`
    std::string loadResult = "ad";  // "ad", "error" or "neither"
    std::string loadError = "No fill.";

    // ---- answers, each delivered from the service's thread; false when there is nothing to answer ----
    bool finishInit();
    bool answerLoad();                 // the oldest waiting load, with `loadResult`
    bool earnReward(bool withReward);  // the showing ad's reward callback, with or without a reward
    bool closeAd();
    bool failToShow(const std::string& message);
    bool clickAd();
    bool payAd(const std::string& currency, int64_t value);

    // ---- what happened (main thread) ----
    int loadRequests = 0;
    double lastLoadRequestTime = -1;  // scaled game time of the last load request
    std::string lastLoadUnitId;
    int shows = 0;
    double lastCloseTime = -1;  // scaled game time of the last close
    size_t pendingLoads() const { return loads_.size(); }
    bool showing() const { return showing_ != nullptr; }
    // Callbacks delivered on the service's thread so far (all of them).
    int callbacksOnWorker() const { return onWorker_.load(); }

private:
    friend class ScriptedRewardedAd;
    void deliver(const std::function<void()>& fn);
    std::function<void()> pendingInit_;
    std::deque<LoadCallback> loads_;
    std::shared_ptr<ScriptedRewardedAd> showing_;
    std::atomic<int> onWorker_{0};
    CallbackWorker worker_;  // last: stops before the rest goes
};

class ScriptedRewardedAd final : public RewardedAd, public std::enable_shared_from_this<ScriptedRewardedAd> {
public:
    explicit ScriptedRewardedAd(ScriptedAdsService& service) : service_(&service) {}
    bool canShowAd() const override { return ready_.load(); }
    void show(std::function<void(const AdReward*)> onReward) override;

private:
    friend class ScriptedAdsService;
    ScriptedAdsService* service_;
    std::atomic<bool> ready_{true};
    std::function<void(const AdReward*)> onReward_;
};

}  // namespace dravio::platform
