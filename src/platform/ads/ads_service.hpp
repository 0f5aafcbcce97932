#pragma once
// The rewarded-video service behind the game's video offers: it starts, loads one rewarded ad
// at a time for an ad-unit id, tells whether a loaded ad can be shown, shows it and reports the
// earned reward and the full-screen events, and opens its own diagnostic screen (the inspector).
//
// Any callback may arrive on a thread of the service, as a real network's do: callers only set
// flags or take locks in them and act on the main thread.
//
// Backends: "house" (the game's own reel, no network), "none" (never has a video) and
// "scripted" (automation scripts and tests drive every answer).
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dravio::platform {

struct AdError {
    std::string message;
};

// What the service says was earned. The game pays its own fixed amounts and ignores these.
struct AdReward {
    std::string type;
    double amount = 0;
};

// The money a shown ad made, in micros of the currency.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

// The events of one ad's full-screen showing. Each may come from any thread.
struct FullScreenEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdValue&)> paid;
};

// Where the service's one rewarded slot stands, for the inspector and the scripts.
enum class AdSlotState { None, Loading, Loaded, Showing, Closed, Failed };
const char* slotStateName(AdSlotState s);

// A loaded rewarded ad.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    // Whether it can still be shown (an ad is shown once).
    virtual bool canShowAd() const = 0;
    // Main thread. `onReward` receives the earned reward; a service may also call it with null,
    // which earns nothing.
    virtual void show(std::function<void(const AdReward*)> onReward) = 0;
    // Replaces the event handlers; safe from any thread.
    void setEvents(FullScreenEvents events);

protected:
    void raiseOpened();
    void raiseClosed();
    void raiseImpression();
    void raiseClicked();
    void raiseFailedToShow(const AdError& e);
    void raisePaid(const AdValue& v);

private:
    FullScreenEvents events() const;
    mutable std::mutex mutex_;
    FullScreenEvents events_;
};

// The answer to a load: an ad, or an error, or (a service that lost the request) neither.
using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const AdError* error)>;

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual const char* name() const = 0;

    // Starts the service; `onComplete` runs once it is ready (possibly on another thread).
    virtual void initialize(std::function<void()> onComplete) = 0;
    // Devices that get test ads; a service without test ads ignores it.
    virtual void setTestDeviceIds(const std::vector<std::string>& ids);
    // Whether the app pauses while an ad covers it, on platforms that ask.
    virtual void setAppPauseOnBackground(bool pause);
    // Asks for one rewarded ad for the ad unit; the callback may come from another thread.
    virtual void loadRewardedAd(const std::string& adUnitId, LoadCallback onLoaded) = 0;
    // Opens the diagnostic overlay; the callback gets an error or null.
    virtual void openAdInspector(std::function<void(const AdError*)> onDone);

    // A line of the service's log: written to the game's log and kept for the inspector.
    // Safe from any thread.
    void note(const std::string& line);
    // The last lines noted, oldest first.
    std::vector<std::string> recentLog() const;
    static constexpr size_t kLogLines = 14;

    AdSlotState slotState() const { return slot_.load(); }
    void setSlotState(AdSlotState s) { slot_.store(s); }
    bool initialized() const { return initialized_.load(); }
    const std::vector<std::string>& testDeviceIds() const { return testDevices_; }

protected:
    void markInitialized() { initialized_.store(true); }
    std::vector<std::string> testDevices_;

private:
    mutable std::mutex logMutex_;
    std::deque<std::string> log_;
    std::atomic<AdSlotState> slot_{AdSlotState::None};
    std::atomic<bool> initialized_{false};
};

// How the services are chosen and tuned; read from the "ads" section of settings.json.
struct AdsConfig {
    std::string backend = "house";  // "house", "none" or "scripted"
    double reelSeconds = 15.0;      // length of the house reel, real seconds
    double houseLoadSeconds = 0.6;  // how long the house reel takes to "load", wall seconds
};

// The backend names `makeAdsService` knows.
const std::vector<std::string>& adsBackendNames();
// A new service of the configured backend; null for an unknown name.
std::unique_ptr<AdsService> makeAdsService(const AdsConfig& config);

// The process-wide service. Before one is installed, and after it is removed, a service that
// never has a video answers.
AdsService& adsService();
void setAdsService(std::unique_ptr<AdsService> service);
// Takes the service out (its threads stop and its pending answers are dropped).
void resetAdsService();

}  // namespace dravio::platform
