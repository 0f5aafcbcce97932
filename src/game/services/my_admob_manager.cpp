/*
 * Keeps a rewarded video ready, shows it and tells the game when a reward was earned. init starts
 * the ads service, whose callbacks may come on another thread and therefore only store the ad,
 * write notes and set atomic flags. Update takes those flags on the main thread: it requests the
 * first video, raises videoCompleted, or starts the timer that requests the next one. A video thus
 * goes from requestRewarded through storeRewardedAd to displayVideo, and its closing leads back to
 * a request.
 */
#include "game/services/my_admob_manager.hpp"

#include <mutex>
#include <nlohmann/json.hpp>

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

// Bare pointer, good only while g_hostLife has not expired; read it through host(), which makes
// that test.
Component* g_host = nullptr;
std::weak_ptr<int> g_hostLife;

void note(const std::string& line) { platform::adsService().note(line); }

}  // namespace

// Hands out a shared copy, so the caller's ad stays alive even if a newly loaded one replaces it a
// moment later.
std::shared_ptr<platform::RewardedAd> MyAdmobManager::rewardedAd() {
    std::lock_guard lock(g_adMutex);
    return g_rewardedAd;
}

// If the replaced ad has no other holder it is destroyed while the mutex is held, so its
// destructor must not call back into this pair of functions.
void MyAdmobManager::storeRewardedAd(std::shared_ptr<platform::RewardedAd> ad) {
    std::lock_guard lock(g_adMutex);
    g_rewardedAd = std::move(ad);
}

Component* MyAdmobManager::host() { return g_hostLife.expired() ? nullptr : g_host; }

// Each call takes the new host, but only the first one starts the service, until reset(). A null
// host is allowed and leaves the timer to AdOrganizer.
void MyAdmobManager::init(Component* host) {
    g_host = host;
    g_hostLife = host ? std::weak_ptr<int>(host->life()) : std::weak_ptr<int>();
    if (initialized_) return;
    initialized_ = true;
    mainThread_ = std::this_thread::get_id();

    platform::AdsService& service = platform::adsService();
    // Chosen once, before the first request can use it; changing enableTestAds afterwards has no
    // effect on the id until reset() and another init.
    REWARDED_ID = enableTestAds ? testRewardedId : productionRewardedId;
    if (enableTestAds) service.setTestDeviceIds({testDeviceId});
    service.setAppPauseOnBackground(true);
    service.initialize([] { execHandleInitCompleteAction.store(true); });
}

void MyAdmobManager::Update() {
    // One relay a frame, however many organizers a scene chain leaves behind.
    if (Time::frameCount() == lastRelayFrame_) return;
    lastRelayFrame_ = Time::frameCount();

    // exchange reads and clears in one step, so a flag raised by the service between the two
    // cannot be lost. Two raisings before the same frame do merge into one.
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
    // The given host comes first, and an inactive one counts as missing. The AdOrganizer found
    // instead has to pass the same test; with neither, no timer starts.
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
    // 2.5 s of game time, or of real time while the game's time stands (the results screen and
    // the pause hold it at a crawl): whichever passes first.
    const double scaledEnd = Time::time() + RETRY_SECONDS;
    // Started at game time 10 and real time 40, the ends are 12.5 and 42.5. At a tenth of the
    // speed game time reaches only 10.25 by then, so the real clock ends the wait. The 1e-9 lets a
    // sum that falls a hair short count as reached, which saves waiting one more frame.
    const double realEnd = Time::realtimeSinceStartup() + RETRY_SECONDS;
    while (Time::time() + 1e-9 < scaledEnd && Time::realtimeSinceStartup() + 1e-9 < realEnd) co_await NextFrame{};
    // Another timer may have brought a video meanwhile; asking again would replace one that is
    // still good.
    if (!isVideoAvailable()) requestRewarded();
}

void MyAdmobManager::requestRewarded() {
    platform::adsService().loadRewardedAd(
        REWARDED_ID, [](std::shared_ptr<platform::RewardedAd> ad, const platform::AdError* error) {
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
                // Sets only the flag, as the timer works on the host and the world, which Update
                // handles on the main thread.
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
            // The handlers go in before the ad is stored: from then on the main thread can show
            // it, and a video shown without them would close without setting the flag that fetches
            // the next.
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
    // The reward flag is set only for a non-null reward; closing the video merely leads to the
    // next request.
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

// Forgets the run's state but keeps enableTestAds and the configured ids. The frame goes back to
// -1 so that the next Update relays even within the same frame.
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
// Both functions keep a reference to the flag, so it must be one of static life. Writing true from
// a script has the same effect as the service's callback: the next relay acts on it.
PropertyField flagField(std::atomic<bool>& flag) {
    return PropertyField(
        "bool", [&flag] { return Json(flag.load()); },
        [&flag](const Json& j, FieldContext& ctx) {
            bool b = false;
            // Read into a plain bool first, so a value of the wrong type leaves the flag
            // untouched.
            if (!FieldCodec<bool>::fromJson(j, b, ctx)) return false;
            flag.store(b);
            return true;
        });
}
}  // namespace

DRAVIO_STATIC_FIELDS(MyAdmobManager) {
    v("REWARDED_ID", MyAdmobManager::REWARDED_ID)
        .unit("ad-unit id")
        .about("rewarded unit id in use, chosen at start-up (empty before)");
    v("enableTestAds", MyAdmobManager::enableTestAds)
        .about("start-up takes the test unit id and registers the test device instead of the production unit");
    v("productionRewardedId", MyAdmobManager::productionRewardedId)
        .unit("ad-unit id")
        .about("rewarded unit id issued by the ads service (the \"ads\" settings)");
    v("testRewardedId", MyAdmobManager::testRewardedId)
        .unit("ad-unit id")
        .about("the ads service's test unit id, used with enableTestAds");
    v("testDeviceId", MyAdmobManager::testDeviceId)
        .unit("device id")
        .about("test device registered with enableTestAds (32 hexadecimal digits)");
    v.property("rewardedAd", PropertyField(
                                 "string",
                                 [] {
                                     auto ad = MyAdmobManager::rewardedAd();
                                     return Json(!ad ? "none" : ad->canShowAd() ? "loaded" : "used");
                                 },
                                 nullptr))
        .about("the stored rewarded video: none, loaded (can be shown) or used");
    v.property("videoCompleted", PropertyField(
                                     "int", [] { return Json(MyAdmobManager::videoCompletedCount()); }, nullptr))
        .unit("count")
        .about("earned rewards the relay has raised as completions, heard or not");
    v.property("host", PropertyField(
                           "object",
                           [] {
                               // Asked through host(), so a destroyed host reads as null and its
                               // pointer is not touched.
                               Component* h = MyAdmobManager::host();
                               return h ? Json(h->gameObject().name) : Json();
                           },
                           nullptr))
        .unit("object")
        .about("object of the component given at start-up; it runs the reload timer");
    v.property("execHandleInitCompleteAction", flagField(MyAdmobManager::execHandleInitCompleteAction))
        .about("the service's start has completed; the relay asks for the first video");
    v.property("execHandleRewardBasedVideoRewarded", flagField(MyAdmobManager::execHandleRewardBasedVideoRewarded))
        .about("the player has earned a reward; the relay raises the completion");
    v.property("execHandleRewardBasedVideoFailedToLoad",
               flagField(MyAdmobManager::execHandleRewardBasedVideoFailedToLoad))
        .about(
            "a load brought neither a video nor an error; the relay asks again 2.5 s later (game time, or real time "
            "while it stands)");
    v.property("execHandleRewardBasedVideoClosed", flagField(MyAdmobManager::execHandleRewardBasedVideoClosed))
        .about(
            "a video has closed; the relay asks for a new one 2.5 s later (game time, or real time while it stands)");
    v.property("execHandleRewardBasedVideoFailedToShow",
               flagField(MyAdmobManager::execHandleRewardBasedVideoFailedToShow))
        .about(
            "a loaded video could not be shown; the relay asks for a new one 2.5 s later (game time, or real time "
            "while it stands)");
    v.property("isVideoAvailable", PropertyField(
                                       "bool", [] { return Json(MyAdmobManager::isVideoAvailable()); }, nullptr))
        .about("a rewarded video is loaded and the service says it can be shown");
}

}  // namespace dravio
