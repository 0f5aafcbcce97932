/*
 * Passes rewarded-video calls on to MyAdmobManager and raises its completion again for the
 * screens, keeping two counters and a time for the inspector. Init must have run before a
 * completion can reach videoCompleted; reset undoes it, after which Init can subscribe anew.
 */
#include "game/services/my_video_ad_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "game/services/my_admob_manager.hpp"

namespace dravio {

void MyVideoAdManager::Init() {
    // A non-zero token means already subscribed; a second subscription would raise and count each
    // reward twice.
    if (token_) return;
    token_ = MyAdmobManager::videoCompleted.subscribe([] { OnVideoCompleted(); });
}

bool MyVideoAdManager::IsVideoAvailable() { return MyAdmobManager::isVideoAvailable(); }

void MyVideoAdManager::DisplayVideo() { MyAdmobManager::displayVideo(); }

void MyVideoAdManager::OnVideoCompleted() {
    // The counters and the time are updated before the event is raised, so a listener that reads
    // them sees the completion it is being told about.
    ++completedCount;
    if (!MyAdmobManager::onMainThread()) ++completedOffMainThread;
    lastCompletedTime = Time::time();
    videoCompleted.raise();
}

void MyVideoAdManager::reset() {
    if (token_) MyAdmobManager::videoCompleted.unsubscribe(token_);
    token_ = 0;
    videoCompleted.clear();
    completedCount = 0;
    completedOffMainThread = 0;
    lastCompletedTime = -1;
}

DRAVIO_STATIC_FIELDS(MyVideoAdManager) {
    // Under the event's name the inspector gets the number of completions, as the event itself has
    // no value to show.
    v.property("videoCompleted", PropertyField(
                                     "int", [] { return Json(MyVideoAdManager::completedCount); }, nullptr))
        .unit("count")
        .about("completions raised to the menu and the run's HUD so far");
    v("videoCompletedOffMainThread", MyVideoAdManager::completedOffMainThread)
        .unit("count")
        .range(0, 2147483647)
        .about("of those, raised off the main thread (never, while the relay works)");
    v("lastCompletedTime", MyVideoAdManager::lastCompletedTime)
        .unit("seconds (scaled)")
        .about("game time of the last completion, -1 before the first");
    v.property("isVideoAvailable", PropertyField(
                                       "bool", [] { return Json(MyVideoAdManager::IsVideoAvailable()); }, nullptr))
        .about("a rewarded video is ready to show (as MyAdmobManager.isVideoAvailable)");
}

}  // namespace dravio
