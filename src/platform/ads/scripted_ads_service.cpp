/*
 * Plays the part of an ad network whose answers are triggered by calls. Requests are parked: one
 * startup callback, a queue of load callbacks and one showing ad. An answering method takes what
 * is parked, updates the slot state where it changes, and runs the callback through deliver(),
 * which waits for it to finish. The usual order is initialize, load, answerLoad, show, earnReward,
 * closeAd; an answer with nothing parked for it returns false and changes nothing.
 */
#include "platform/ads/scripted_ads_service.hpp"

#include "engine/core/time.hpp"

namespace dravio::platform {

namespace {
ScriptedAdsService* g_current = nullptr;
}

ScriptedAdsService::ScriptedAdsService() { g_current = this; }

ScriptedAdsService::~ScriptedAdsService() {
    // A newer service may have registered itself already; the check keeps an older one's
    // destruction from clearing it.
    if (g_current == this) g_current = nullptr;
}

ScriptedAdsService* ScriptedAdsService::current() { return g_current; }

void ScriptedAdsService::deliver(const std::function<void()>& fn) {
    worker_.runAndWait([this, &fn] {
        // Counted before fn runs, so a callback that reads callbacksOnWorker() finds itself
        // included.
        onWorker_.fetch_add(1);
        fn();
    });
}

void ScriptedAdsService::initialize(std::function<void()> onComplete) {
    pendingInit_ = std::move(onComplete);
    note("scripted ads: initialize");
    if (autoInit) finishInit();
}

bool ScriptedAdsService::finishInit() {
    if (!pendingInit_) return false;
    auto done = std::move(pendingInit_);
    // A moved-from std::function has an unspecified value, so it is nulled explicitly; otherwise a
    // second finishInit could pass the check above.
    pendingInit_ = nullptr;
    deliver([this, &done] {
        markInitialized();
        done();
    });
    return true;
}

void ScriptedAdsService::loadRewardedAd(const std::string& adUnitId, LoadCallback onLoaded) {
    ++loadRequests;
    lastLoadRequestTime = Time::time();
    lastLoadUnitId = adUnitId;
    setSlotState(AdSlotState::Loading);
    note("scripted ads: load requested for " + adUnitId);
    loads_.push_back(std::move(onLoaded));
    if (autoLoad) answerLoad();
}

bool ScriptedAdsService::answerLoad() {
    if (loads_.empty()) return false;
    LoadCallback cb = std::move(loads_.front());
    loads_.pop_front();
    // An empty callback still uses up its queue entry and counts as answered, but leaves the slot
    // state as it was.
    if (!cb) return true;
    if (loadResult == "error") {
        setSlotState(AdSlotState::Failed);
        const AdError e{loadError};
        deliver([&] { cb(nullptr, &e); });
    } else if (loadResult == "neither") {
        setSlotState(AdSlotState::Failed);
        deliver([&] { cb(nullptr, nullptr); });
    } else {
        auto ad = std::make_shared<ScriptedRewardedAd>(*this);
        setSlotState(AdSlotState::Loaded);
        deliver([&] { cb(ad, nullptr); });
    }
    return true;
}

bool ScriptedAdsService::earnReward(bool withReward) {
    if (!showing_ || !showing_->onReward_) return false;
    auto ad = showing_;
    deliver([&] {
        if (withReward) {
            const AdReward r{"coins", 10};
            ad->onReward_(&r);
        } else {
            ad->onReward_(nullptr);
        }
    });
    return true;
}

bool ScriptedAdsService::closeAd() {
    if (!showing_) return false;
    // Emptied before delivery, so the closed callback finds showing() false; the local pointer
    // keeps the ad alive until that callback returns.
    auto ad = std::move(showing_);
    showing_ = nullptr;
    lastCloseTime = Time::time();
    setSlotState(AdSlotState::Closed);
    note("scripted ads: closed");
    deliver([&] { ad->raiseClosed(); });
    return true;
}

bool ScriptedAdsService::failToShow(const std::string& message) {
    if (!showing_) return false;
    auto ad = std::move(showing_);
    showing_ = nullptr;
    setSlotState(AdSlotState::Closed);
    const AdError e{message};
    deliver([&] { ad->raiseFailedToShow(e); });
    return true;
}

bool ScriptedAdsService::clickAd() {
    if (!showing_) return false;
    auto ad = showing_;
    deliver([&] { ad->raiseClicked(); });
    return true;
}

bool ScriptedAdsService::payAd(const std::string& currency, int64_t value) {
    if (!showing_) return false;
    auto ad = showing_;
    const AdValue v{currency, value};
    deliver([&] { ad->raisePaid(v); });
    return true;
}

void ScriptedRewardedAd::show(std::function<void(const AdReward*)> onReward) {
    // An ad kept after its service went away has nobody left to show it.
    if (ScriptedAdsService::current() != service_) {
        raiseFailedToShow({"the service that loaded this ad is gone"});
        return;
    }
    // exchange reads and clears the flag in one step, so an ad shows once and a repeat call ends
    // in the failure callback.
    if (!ready_.exchange(false)) {
        service_->deliver([this] { raiseFailedToShow({"the ad has already been shown"}); });
        return;
    }
    onReward_ = std::move(onReward);
    ++service_->shows;
    service_->showing_ = shared_from_this();
    service_->setSlotState(AdSlotState::Showing);
    service_->note("scripted ads: showing");
    service_->deliver([this] {
        raiseOpened();
        raiseImpression();
    });
}

}  // namespace dravio::platform
