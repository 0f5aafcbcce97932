#pragma once
// A sound by asset path ("music/menu1", "sounds/crash_2"), and the library that loads them.
//
// Loading never blocks the frame: the library hands out the clip at once and fills it on a
// background worker, from (in this order) a plain WAV under assets/, the on-disk cache of
// synthesized sounds, or the registered clip providers (whose result is then cached). A source
// asked to play a clip that is not ready yet starts as soon as it is. A clip nobody can supply
// is logged once and stays silent.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/pcm_clip.hpp"
#include "engine/audio/wav_file.hpp"

namespace dravio {

class AudioClip {
public:
    enum class Status { Loading, Ready, Missing };

    explicit AudioClip(std::string path);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& path() const { return path_; }
    uint64_t id() const { return id_; }  // unique for the process, never reused
    Status status() const { return status_.load(std::memory_order_acquire); }
    bool ready() const { return status() == Status::Ready; }
    bool missing() const { return status() == Status::Missing; }

    // Valid once ready (empty before).
    const PcmData& pcm() const { return pcm_; }
    double length() const { return ready() ? pcm_.seconds() : 0.0; }

    // Blocks until the clip is ready or missing, at most `seconds`; true when it got there.
    // For tools and tests: the game itself never waits.
    bool wait(double seconds) const;

    // Where the data came from, for logs and tests: "asset", "cache", "provider", "".
    const std::string& origin() const { return origin_; }

private:
    friend class ClipLibrary;
    void finish(PcmData data, std::string origin);
    void fail();

    std::string path_;
    uint64_t id_;
    std::atomic<Status> status_{Status::Loading};
    PcmData pcm_;
    std::string origin_;
    mutable std::mutex m_;
    mutable std::condition_variable cv_;
};

using ClipHandle = std::shared_ptr<AudioClip>;

class ClipLibrary {
public:
    struct Stats {
        int fromAssets = 0;   // plain WAV files under assets/
        int fromCache = 0;    // the on-disk cache
        int synthesized = 0;  // made by a provider
        int missing = 0;
        int corruptCache = 0;  // cache files discarded and made again
        int warmed = 0;        // made for the disk cache only
        int notCached = 0;     // made but not written: the disk was nearly full
    };

    // Free space a cache file must leave on its disk, bytes: the room the saved progress needs
    // for its next saves. Below it the cache yields (clips are made again next time).
    static constexpr uint64_t kDiskReserveBytes = 64ull << 20;
    // Free bytes on the disk holding a folder; replaceable for tests.
    using FreeSpaceProbe = std::function<uint64_t(const std::filesystem::path&)>;
    void setFreeSpaceProbe(FreeSpaceProbe probe);

    explicit ClipLibrary(int workers = 0);  // 0: a few, by the machine's cores
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // Folder of the on-disk cache (<dataDir>/cache/audio); empty keeps clips in memory only.
    void setCacheDir(const std::filesystem::path& dir);
    const std::filesystem::path& cacheDir() const { return cacheDir_; }
    // Replaces the providers asked (the registered ones by default) and forgets loaded clips.
    void setProviders(std::vector<ClipProviderEntry> providers);
    void useRegisteredProviders();

    // The clip of an asset path, loading in the background when it is new. Null for an empty
    // path; a path that cannot name an asset (".." parts, odd characters) gives a missing clip
    // and a logged error.
    ClipHandle get(const std::string& path);
    // Starts loading clips that will be needed soon.
    void preload(const std::vector<std::string>& paths);
    // Makes sure the clips are in the on-disk cache, without keeping them in memory: clips the
    // game will want later (the in-run tracks, while the menu plays). Without a cache it does
    // nothing.
    void warm(const std::vector<std::string>& paths);
    // Moves a queued clip to the front: something wants to play it now.
    void hurry(const AudioClip& clip);
    // Waits until nothing is queued or being loaded, at most `seconds` (tools and tests).
    bool waitIdle(double seconds);

    // Forgets the loaded clips (playing sources keep theirs).
    void clearMemory();
    // The clips nobody but the library holds are kept up to this many bytes of samples, those
    // asked for last first; the rest are let go when a new clip is asked for, and read again
    // (from the disk cache, or made again) when they are wanted next. The effects (about 4 MB)
    // fit; a music track nobody plays (5 to 8 MB) does not, so they do not pile up one per run.
    static constexpr size_t kIdleBytes = 6u << 20;
    void setIdleBudget(size_t bytes) { idleBudget_ = bytes; }
    // Bytes of samples of the clips in memory, loaded by the library and not let go yet.
    size_t bytesInMemory() const;
    // Stops the workers; clips still queued stay loading. Later requests start them again.
    void shutdown();
    // Whether workers are running (they start with the first request and end with shutdown()).
    bool working() const;

    Stats stats() const;
    // The cache file for a path under the current providers (empty without cache or providers).
    std::filesystem::path cacheFile(const std::string& path) const;

    static bool validPath(const std::string& path);

private:
    struct Job {
        ClipHandle clip;
        std::filesystem::path assetWav;
        std::filesystem::path cacheFile;
        std::shared_ptr<const std::vector<ClipProviderEntry>> providers;
        bool keep = true;  // false: only fill the disk cache
    };
    void startWorkers();
    void workerLoop();
    void load(Job& job);
    bool makeJob(const std::string& path, Job& job);
    std::shared_ptr<const std::vector<ClipProviderEntry>> providersSnapshot();
    std::string versionKey() const;

    int workerCount_;
    std::filesystem::path cacheDir_;
    std::shared_ptr<const std::vector<ClipProviderEntry>> providers_;
    bool customProviders_ = false;
    // Lets go of the clips beyond the idle budget.
    void dropIdleClips();

    struct Held {
        ClipHandle clip;
        uint64_t asked = 0;  // when it was last asked for (a count of the requests)
    };
    std::map<std::string, Held> clips_;  // main thread only
    uint64_t requests_ = 0;
    size_t idleBudget_ = kIdleBytes;

    mutable std::mutex m_;
    std::condition_variable work_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::set<std::string> warming_;  // paths of warm jobs queued or running
    int busy_ = 0;
    bool stop_ = false;
    std::vector<std::thread> workers_;
    Stats stats_;
    FreeSpaceProbe freeSpace_;
    std::atomic<bool> warnedDiskFull_{false};
};

// The game's one library; the audio system points its cache at the data folder.
ClipLibrary& clipLibrary();

}  // namespace dravio
