/*
 * Implements what the ads backends share: handing out full-screen events, a short log and the
 * opening of the inspector. It also creates a backend from the configuration and holds the one
 * installed for the whole process, with a NoAdsService answering while none is held.
 */
#include "platform/ads/ads_service.hpp"

#include "engine/core/log.hpp"
#include "platform/ads/ad_inspector.hpp"
#include "platform/ads/house_ads.hpp"
#include "platform/ads/no_ads.hpp"
#include "platform/ads/scripted_ads_service.hpp"

namespace dravio::platform {

const char* slotStateName(AdSlotState s) {
    switch (s) {
        case AdSlotState::None: return "none";
        case AdSlotState::Loading: return "loading";
        case AdSlotState::Loaded: return "loaded";
        case AdSlotState::Showing: return "showing";
        case AdSlotState::Closed: return "closed";
        case AdSlotState::Failed: return "failed";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// ---- RewardedAd ----

void RewardedAd::setEvents(FullScreenEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

FullScreenEvents RewardedAd::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// Each handler runs on a copy, outside the lock, so that it may replace the handlers.
void RewardedAd::raiseOpened() {
    if (auto e = events(); e.opened) e.opened();
}
void RewardedAd::raiseClosed() {
    if (auto e = events(); e.closed) e.closed();
}
void RewardedAd::raiseImpression() {
    if (auto e = events(); e.impression) e.impression();
}
void RewardedAd::raiseClicked() {
    if (auto e = events(); e.clicked) e.clicked();
}
void RewardedAd::raiseFailedToShow(const AdError& err) {
    if (auto e = events(); e.failedToShow) e.failedToShow(err);
}
void RewardedAd::raisePaid(const AdValue& v) {
    if (auto e = events(); e.paid) e.paid(v);
}

// ---- AdsService ----

void AdsService::setTestDeviceIds(const std::vector<std::string>& ids) { testDevices_ = ids; }

void AdsService::setAppPauseOnBackground(bool) {}

void AdsService::openAdInspector(std::function<void(const AdError*)> onDone) {
    if (!AdInspector::open(*this)) {
        // The error lives on this stack frame, so the callback must copy what it wants to keep. It
        // runs before this method returns.
        const AdError e{"nothing to draw the inspector on"};
        if (onDone) onDone(&e);
        return;
    }
    if (onDone) onDone(nullptr);
}

void AdsService::note(const std::string& line) {
    // Written before the lock is taken, so logMutex_ guards nothing but the deque. Once 14 lines
    // are kept, a 15th pushes out the oldest.
    log::info("{}", line);
    std::lock_guard lock(logMutex_);
    log_.push_back(line);
    while (log_.size() > kLogLines) log_.pop_front();
}

std::vector<std::string> AdsService::recentLog() const {
    std::lock_guard lock(logMutex_);
    return {log_.begin(), log_.end()};
}

// ---- choosing and holding the service ----

const std::vector<std::string>& adsBackendNames() {
    static const std::vector<std::string> names{"house", "none", "scripted"};
    return names;
}

std::unique_ptr<AdsService> makeAdsService(const AdsConfig& config) {
    if (config.backend == "house")
        return std::make_unique<HouseAdsService>(config.reelSeconds, config.houseLoadSeconds);
    if (config.backend == "none") return std::make_unique<NoAdsService>();
    if (config.backend == "scripted") return std::make_unique<ScriptedAdsService>();
    return nullptr;
}

namespace {
// Being local to the function, the holder is constructed at first use, whatever the order of
// static initialisation.
std::unique_ptr<AdsService>& held() {
    static std::unique_ptr<AdsService> s;
    return s;
}
}  // namespace

// The reference to a held service ends when that service is replaced or removed, so fetch it anew
// rather than keep it.
AdsService& adsService() {
    if (held()) return *held();
    static NoAdsService fallback;
    return fallback;
}

// The new service is in place before the old one's destructor runs.
void setAdsService(std::unique_ptr<AdsService> service) { held() = std::move(service); }

// The holder is emptied first, so a call to adsService() during the destructor already gets the
// fallback.
void resetAdsService() { held().reset(); }

}  // namespace dravio::platform
