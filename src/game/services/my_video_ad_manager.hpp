#pragma once
// MyVideoAdManager — what the menu and the run's HUD call for rewarded videos: is one ready,
// show it, and the completion event they subscribe to while they are enabled. The event is
// raised on the main thread, between frames, once per earned reward; a reward earned while no
// screen listens pays nothing.
#include <cstdint>

#include "engine/core/event.hpp"

namespace dravio {

class MyVideoAdManager {
public:
    static inline Event<> videoCompleted;

    // Start-up, once, after MyAdmobManager::init: listens to the service side's completion.
    static void Init();
    static bool IsVideoAvailable();
    static void DisplayVideo();
    static void OnVideoCompleted();

    // ---- for the inspector of scripts ----
    static inline int completedCount = 0;          // completions raised so far
    static inline int completedOffMainThread = 0;  // of those, raised off the main thread (never, by design)
    static inline double lastCompletedTime = -1;   // scaled game time of the last one
    static void reset();

private:
    static inline Event<>::Token token_ = 0;
};

}  // namespace dravio
