#pragma once
// MyAdmobManager — the game's side of the rewarded-video service. It starts the service, keeps
// one rewarded video loaded, shows it on request and turns the service's callbacks, which may
// come on another thread, into flags that the per-frame relay (`Update`, run by AdOrganizer)
// consumes on the main thread: the completion event is only ever raised there.
//
// The slot cycles: none -> loading -> loaded -> showing -> closed -> loading again 2.5 s after
// the close: of game time, or of real time while the game's time stands still. A load that ends
// with an error leaves the slot empty for the rest of the run; one that ends with neither an ad
// nor an error is retried after 2.5 s.
//
// The banner operations exist for the screens that call them; the game shows no banners.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "platform/ads/ads_service.hpp"

namespace dravio {

class MyAdmobManager {
public:
    // Seconds between a closed (or unanswered) video and the next request: of game time, or of
    // real time when that comes first (while the game's time is stopped).
    static constexpr double RETRY_SECONDS = 2.5;

    // ---- ad-unit ids: configuration issued by the ads service (the "ads" settings) ----
    static inline std::string productionRewardedId = "dravio-house-rewarded";
    static inline std::string testRewardedId = "dravio-house-rewarded-test";
    static inline std::string testDeviceId = "5D1A8F03C47E92B6A0F3D8E1C25B7A94";  // 32 hex digits

    static inline std::string REWARDED_ID;     // the unit id in use, chosen by init
    static inline bool enableTestAds = false;  // test unit and test device instead of production
    static inline Event<> videoCompleted;      // raised once per earned reward, on the main thread

    // Flags set by the service's callbacks (any thread) and consumed by the relay.
    static inline std::atomic<bool> execHandleInitCompleteAction{false};
    static inline std::atomic<bool> execHandleRewardBasedVideoRewarded{false};
    static inline std::atomic<bool> execHandleRewardBasedVideoFailedToLoad{false};
    static inline std::atomic<bool> execHandleRewardBasedVideoClosed{false};
    // A loaded video that could not be shown: it is gone, so a new one is asked for as after a close.
    static inline std::atomic<bool> execHandleRewardBasedVideoFailedToShow{false};

    // Start-up, once: picks the unit id, starts the service, keeps the host that runs the
    // retry timer. A later call (the start-up scene after an early start) only takes the new host.
    static void init(Component* host);
    // The relay, once per frame from AdOrganizer.
    static void Update();
    // A rewarded video is loaded and the service says it can be shown.
    static bool isVideoAvailable();
    // Shows the loaded video; nothing when none is available.
    static void displayVideo();
    static void OpenAdInspector();
    static void showTopBanner(bool afterGame) {}
    static void hideBanner(bool afterGame) {}

    // Requests a rewarded video for REWARDED_ID.
    static void requestRewarded();
    // Waits RETRY_SECONDS of game time or of real time, whichever passes first, then requests a
    // video unless one is available.
    static Routine WaitAndRequestVideo();

    // ---- state, for the inspector of scripts ----
    static std::shared_ptr<platform::RewardedAd> rewardedAd();
    static Component* host();
    static bool initialized() { return initialized_; }
    // Completions the relay has raised so far (heard or not).
    static int videoCompletedCount() { return completedRaised_; }
    static bool onMainThread() { return std::this_thread::get_id() == mainThread_; }

    // Forgets everything (a new app run in the same process: tests).
    static void reset();

private:
    static void storeRewardedAd(std::shared_ptr<platform::RewardedAd> ad);
    static void startRetryTimer(const char* why);
    static inline bool initialized_ = false;
    static inline std::thread::id mainThread_{};
    static inline int64_t lastRelayFrame_ = -1;
    static inline int completedRaised_ = 0;
};

}  // namespace dravio
