#include "game/services/my_admob_manager.hpp"

#include <mutex>

#include <spdlog/fmt/fmt.h>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "game/services/ad_organizer.hpp"

namespace dravio {

namespace {

std::mutex g_adMutex;  // the loaded ad is stored on the service's thread and read on the main one
std::shared_ptr<platform::RewardedAd> g_rewardedAd;

Component* g_host = nullptr;
std::weak_ptr<int> g_hostLife;

void note(const std::string& line) { platform::adsService().note(line); }

}  // namespace

std::shared_ptr<platform::RewardedAd> MyAdmobManager::rewardedAd() {
    std::lock_guard lock(g_adMutex);
    return g_rewardedAd;
}

void MyAdmobManager::storeRewardedAd(std::shared_ptr<platform::RewardedAd> ad) {
    std::lock_guard lock(g_adMutex);
    g_rewardedAd = std::move(ad);
}

Component* MyAdmobManager::host() { return g_hostLife.expired() ? nullptr : g_host; }

void MyAdmobManager::init(Component* host) {
    g_host = host;
    g_hostLife = host ? std::weak_ptr<int>(host->life()) : std::weak_ptr<int>();
    if (initialized_) return;
    initialized_ = true;
    mainThread_ = std::this_thread::get_id();

    platform::AdsService& service = platform::adsService();
    REWARDED_ID = enableTestAds ? testRewardedId : productionRewardedId;
    if (enableTestAds) service.setTestDeviceIds({testDeviceId});
    service.setAppPauseOnBackground(true);
    service.initialize([] { execHandleInitCompleteAction.store(true); });
}

void MyAdmobManager::Update() {
    // One relay a frame, however many organizers a scene chain leaves behind.
    if (Time::frameCount() == lastRelayFrame_) return;
    lastRelayFrame_ = Time::frameCount();

    if (execHandleInitCompleteAction.exchange(false)) requestRewarded();
    if (execHandleRewardBasedVideoRewarded.exchange(false)) {
        ++completedRaised_;
        videoCompleted.raise();  // nobody listening: the reward pays nothing
    }
    if (execHandleRewardBasedVideoFailedToLoad.exchange(false)) startRetryTimer("no video came");
    if (execHandleRewardBasedVideoClosed.exchange(false)) startRetryTimer("the video closed");
    if (execHandleRewardBasedVideoFailedToShow.exchange(false)) startRetryTimer("the video could not be shown");
}

void MyAdmobManager::startRetryTimer(const char* why) {
    Component* h = host();
    if (!h || !h->gameObject().activeInHierarchy()) {
        // The host is gone (or asleep): the persistent relay takes the timer over.
        h = hasWorld() ? world().findComponent<AdOrganizer>() : nullptr;
        if (h && !h->gameObject().activeInHierarchy()) h = nullptr;
    }
    if (!h) {
        log::error("rewarded video: no host to run the reload timer ({}); no more videos this run", why);
        return;
    }
    h->startRoutine(WaitAndRequestVideo());
}

Routine MyAdmobManager::WaitAndRequestVideo() {
    co_await WaitSeconds(RETRY_SECONDS);
    if (!isVideoAvailable()) requestRewarded();
}

void MyAdmobManager::requestRewarded() {
    platform::adsService().loadRewardedAd(REWARDED_ID, [](std::shared_ptr<platform::RewardedAd> ad,
                                                          const platform::AdError* error) {
        if (error) {
            note("Rewarded ad failed to load with error: " + error->message);
            return;
        }
        if (!ad) {
            note("Rewarded ad failed to load.");
            execHandleRewardBasedVideoFailedToLoad.store(true);
            return;
        }
        note("Rewarded ad loaded.");
        platform::FullScreenEvents events;
        events.opened = [] { note("Rewarded ad opening."); };
        events.closed = [] {
            note("Rewarded ad closed.");
            execHandleRewardBasedVideoClosed.store(true);
        };
        events.impression = [] { note("Rewarded ad recorded an impression."); };
        events.clicked = [] { note("Rewarded ad recorded a click."); };
        events.failedToShow = [](const platform::AdError& e) {
            note("Rewarded ad failed to show with error: " + e.message);
            execHandleRewardBasedVideoFailedToShow.store(true);
        };
        events.paid = [](const platform::AdValue& v) {
            note(fmt::format("{0} (currency: {1}, value: {2}", "Rewarded ad received a paid event.", v.currencyCode,
                             v.value));
        };
        ad->setEvents(std::move(events));
        storeRewardedAd(std::move(ad));
    });
}

bool MyAdmobManager::isVideoAvailable() {
    auto ad = rewardedAd();
    return ad && ad->canShowAd();
}

void MyAdmobManager::displayVideo() {
    if (!isVideoAvailable()) return;
    rewardedAd()->show([](const platform::AdReward* reward) {
        if (reward) execHandleRewardBasedVideoRewarded.store(true);
    });
}

void MyAdmobManager::OpenAdInspector() {
    note("Open ad Inspector.");
    platform::adsService().openAdInspector([](const platform::AdError* error) {
        if (error)
            note("ad Inspector failed to open with error: " + error->message);
        else
            note("Ad Inspector opened successfully.");
    });
}

void MyAdmobManager::reset() {
    storeRewardedAd(nullptr);
    videoCompleted.clear();
    execHandleInitCompleteAction = false;
    execHandleRewardBasedVideoRewarded = false;
    execHandleRewardBasedVideoFailedToLoad = false;
    execHandleRewardBasedVideoClosed = false;
    execHandleRewardBasedVideoFailedToShow = false;
    g_host = nullptr;
    g_hostLife.reset();
    initialized_ = false;
    lastRelayFrame_ = -1;
    completedRaised_ = 0;
    REWARDED_ID.clear();
}

namespace {
PropertyField flagField(std::atomic<bool>& flag) {
    return PropertyField(
        "bool", [&flag] { return Json(flag.load()); },
        [&flag](const Json& j, FieldContext& ctx) {
            bool b = false;
            if (!FieldCodec<bool>::fromJson(j, b, ctx)) return false;
            flag.store(b);
            return true;
        });
}
}  // namespace

DRAVIO_STATIC_FIELDS(MyAdmobManager) {
    v("REWARDED_ID", MyAdmobManager::REWARDED_ID);
    v("enableTestAds", MyAdmobManager::enableTestAds);
    v("productionRewardedId", MyAdmobManager::productionRewardedId);
    v("testRewardedId", MyAdmobManager::testRewardedId);
    v("testDeviceId", MyAdmobManager::testDeviceId);
    v.property("rewardedAd", PropertyField("string", [] {
        auto ad = MyAdmobManager::rewardedAd();
        return Json(!ad ? "none" : ad->canShowAd() ? "loaded" : "used");
    }, nullptr));
    v.property("videoCompleted", PropertyField("int", [] { return Json(MyAdmobManager::videoCompletedCount()); }, nullptr));
    v.property("host", PropertyField("object", [] {
        Component* h = MyAdmobManager::host();
        return h ? Json(h->gameObject().name) : Json();
    }, nullptr));
    v.property("execHandleInitCompleteAction", flagField(MyAdmobManager::execHandleInitCompleteAction));
    v.property("execHandleRewardBasedVideoRewarded", flagField(MyAdmobManager::execHandleRewardBasedVideoRewarded));
    v.property("execHandleRewardBasedVideoFailedToLoad", flagField(MyAdmobManager::execHandleRewardBasedVideoFailedToLoad));
    v.property("execHandleRewardBasedVideoClosed", flagField(MyAdmobManager::execHandleRewardBasedVideoClosed));
    v.property("execHandleRewardBasedVideoFailedToShow", flagField(MyAdmobManager::execHandleRewardBasedVideoFailedToShow));
    v.property("isVideoAvailable", PropertyField("bool", [] { return Json(MyAdmobManager::isVideoAvailable()); }, nullptr));
}

}  // namespace dravio
