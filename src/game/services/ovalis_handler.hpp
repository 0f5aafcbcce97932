#pragma once
// OvalisHandler — our own promotion client. It reads the promotion list ("ads") from the remote
// configuration, skips the entries that do not apply here (disabled, this game itself, an app
// already installed, no link), downloads each entry's picture into the cache folder
// <dataDir>/Ovalis_AdCache, decodes the pictures off the main thread, deletes cached files the
// list no longer names, and then reports itself ready. CrossPromoManager reads AdList.
//
// The list is data from the network and every field of it is taken as hostile: a `localFile`
// must be a plain file name, a link must be https or a store link, a download is
// capped in size and written whole or not at all, a picture is capped in pixels.
//
// Memory: a picture is held at most at the size it is drawn (the popup's or a quit dialog's
// tile's box, in UI units; the box stretches it), so each upload to the screen stays small,
// and all decoded pictures together stay under maxDecodedBytes; a picture that would pass it
// is not decoded (logged) and its entry shows the shipped picture of its id, if any.
//
// Threads: the remote configuration answers on its own threads; those answers only touch the
// service handle and queue work for the main thread (EnqueueToMainThread), which runs the
// queue every frame under the queue's lock. Everything else happens on the main thread.
//
// Logging: every line is "(t:<seconds since start>)<message>"; progress lines only while
// LogDebug is set, errors always.
#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.hpp"
#include "game/services/ovalis_ads.hpp"
#include "game/services/ovalis_config.hpp"

namespace dravio {

namespace platform {
class RemoteConfig;
}

class OvalisHandler : public Component {
    DRAVIO_COMPONENT(OvalisHandler)
public:
    static constexpr const char* Version = "0.3.3";
    static constexpr const char* kObjectName = "Ovalis";
    static constexpr const char* kCacheFolder = "Ovalis_AdCache";
    // Largest picture file accepted, bytes, and largest picture, pixels.
    static constexpr int64_t kMaxMediaBytes = 4 << 20;
    static constexpr int64_t kMaxPixels = 2048 * 2048;
    static constexpr int kMaxSide = 4096;
    // The sizes the menu draws the pictures at: the main popup and a quit dialog's tile.
    static constexpr int kPopupWidth = 672, kPopupHeight = 378;
    static constexpr int kTileWidth = 284, kTileHeight = 160;
    // All decoded pictures together, bytes of pixels.
    static constexpr int64_t kMaxDecodedBytes = int64_t{64} << 20;

    static inline bool LogDebug = true;

    // A picture's download ends after this long, answered or not.
    double downloadSeconds = 20;
    // All decoded pictures together stay under this many bytes of pixels.
    int64_t maxDecodedBytes = kMaxDecodedBytes;

    // The one client; made on an object "Ovalis" that persists when there is none.
    static OvalisHandler* Instance();

    ~OvalisHandler() override;
    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onUpdate() override;

    // Starts the client once; `result` runs on the main thread once the fetch has started.
    void Initialize(std::optional<OvalisConfig> config = std::nullopt, std::function<void()> result = {});
    bool IsReady() const { return mAdsReady; }
    bool IsAdsReady() const { return mAdsReady; }
    const std::vector<AdMedia>& AdList() const { return mAdDataList; }
    std::vector<std::string> GetRemoteKeys() const;
    std::string GetRemoteValue(const std::string& key) const;
    // Nobody signs in to the remote configuration on a desktop: always none.
    std::optional<std::string> GetUser() const { return std::nullopt; }

    // Queues work for the main thread, from any thread: a routine (something returning a
    // Routine, started on the client) or a plain action (run, then one frame's wait).
    template <class F>
    void EnqueueToMainThread(F f) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&>, Routine>)
            enqueue(mQueue, [this, held = std::make_shared<F>(std::move(f))] { startRoutine(runHeld(held)); });
        else
            enqueue(mQueue, [this, f = std::move(f)]() mutable { startRoutine(runThenWaitAFrame(std::move(f))); });
    }

    // The service is going away (shutdown): nothing reaches it any more.
    void ForgetService() { mQueue->service.store(nullptr); }

    const OvalisConfig& config() const { return mConfig; }
    int downloadCount() const { return mDownloads; }
    int decodeCount() const { return mDecodes; }
    // Bytes of pixels held by the decoded pictures, all of them together.
    int64_t decodedBytes() const { return mDecodedBytes; }
    const Ads& receivedAds() const { return mReceivedAds; }
    const std::string& cachePath() const { return mAdCachePath; }
    // Whether the game's guarded opener would open the link as one from the network (https,
    // the store's scheme when the settings name one).
    static bool IsAllowedLink(const std::string& link);

    static void Log(const std::string& message);
    static void LogError(const std::string& message);

private:
    // What the service's threads may reach: the handle and the queue, under the queue's lock.
    struct ExecutionQueue {
        std::recursive_mutex lock;
        std::deque<std::function<void()>> actions;
        std::atomic<platform::RemoteConfig*> service{nullptr};
        OvalisHandler* owner = nullptr;  // read only by actions, which run on the owner
    };
    static void enqueue(const std::shared_ptr<ExecutionQueue>& q, std::function<void()> action);
    static void enqueueWeak(const std::weak_ptr<ExecutionQueue>& q, std::function<void()> action);
    static Routine runThenWaitAFrame(std::function<void()> f);
    // Runs the routine `f` makes while keeping `f` itself alive: a lambda's captures live in it.
    template <class F>
    static Routine runHeld(std::shared_ptr<F> f) {
        co_await (*f)();
    }

    static void onRemoteActivated(const std::weak_ptr<ExecutionQueue>& q);
    void receivedList(Ads ads);
    Routine processAds();
    Routine download(AdMedia& media, bool& written);
    Routine loadTexture(AdMedia& media);
    struct DrawnSize {
        int width, height;
    };
    static DrawnSize drawnSize(const AdMedia& media);
    // One decoded picture per cached file and drawn size.
    static std::string pictureKey(const AdMedia& media);
    void addToList(const AdMedia& media);
    void cleanUpCache();

    std::shared_ptr<ExecutionQueue> mQueue = makeQueue(this);
    static std::shared_ptr<ExecutionQueue> makeQueue(OvalisHandler* owner) {
        auto q = std::make_shared<ExecutionQueue>();
        q->owner = owner;
        return q;
    }
    std::string mAdCachePath;
    bool mCacheUsable = false;
    OvalisConfig mConfig;
    Ads mReceivedAds;
    std::vector<AdMedia> mAdDataList;
    std::map<std::string, AdTexture> mLocalFullPathToTextureHash;
    bool mAdsReady = false;
    bool mStarted = false;      // Initialize has run its course once
    int mDownloads = 0;         // downloads started, for the inspector
    int mDecodes = 0;           // pictures decoded
    int64_t mDecodedBytes = 0;  // pixels held by the decoded pictures
};

}  // namespace dravio
