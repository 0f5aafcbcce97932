/*
 * Loads sound clips by path on worker threads and keeps them in memory. A request gets its clip
 * object at once, still loading, while a queued job tries a WAV among the assets, then the cache
 * file, then the providers in order, and marks the clip ready or missing. Sounds made by providers
 * are written to the cache, which warming fills ahead of need. The library's mutex guards the
 * queue, the provider list and the counters, but lookups in the clip map do not take it, so
 * requests and the calls that empty the map belong on one thread.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <system_error>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"

namespace dravio {

namespace fs = std::filesystem;

namespace {

// Incremented before use, so the first clip gets id 1 and 0 never names a clip.
std::atomic<uint64_t> g_nextClipId{0};

// Longest clip the game accepts from a provider or a file, seconds: a guard against a runaway
// generator filling memory, well above the longest music track.
constexpr double kMaxClipSeconds = 600.0;

// Turns a provider's float samples into the 16-bit form clips are kept in. False, with the
// reason, when the data cannot be played.
bool toPcm16(const PcmClip& in, PcmData& out, std::string& error) {
    // The comma operator stores the reason in `error` and then yields false as the return value.
    if (in.channels < 1 || in.channels > 2) return error = std::to_string(in.channels) + " channels", false;
    if (in.sampleRate < 4000 || in.sampleRate > 192000)
        return error = "sample rate " + std::to_string(in.sampleRate), false;
    if (in.samples.empty()) return error = "no samples", false;
    // Samples are interleaved, so a stereo clip of 5 samples would end in half a frame.
    if (in.samples.size() % size_t(in.channels) != 0) return error = "a frame is cut short", false;
    if (in.seconds() > kMaxClipSeconds)
        return error = "longer than " + std::to_string(int(kMaxClipSeconds)) + " s", false;
    out.sampleRate = in.sampleRate;
    out.channels = in.channels;
    out.samples.resize(in.samples.size());
    size_t bad = 0;
    for (size_t i = 0; i < in.samples.size(); ++i) {
        float f = in.samples[i];
        // Must come before the clamp: a NaN passes through std::clamp unchanged, and lround has no
        // defined result for it.
        if (!std::isfinite(f)) {
            f = 0.f;
            ++bad;
        }
        // Scaling by 32767 on both sides keeps the result within int16: 1.0 gives 32767, -1.0
        // gives -32767 and 0.5 gives 16384. Louder input is clipped.
        out.samples[i] = int16_t(std::lround(std::clamp(f, -1.f, 1.f) * 32767.f));
    }
    // Success with a text in `error` is a warning; load() logs it and still plays the clip.
    if (bad) error = std::to_string(bad) + " samples were not numbers and were silenced";
    return true;
}

// Both '/' and '.' become '_', so a/b and a.b share the readable part, and the hash of the
// original path tells them apart. With versions 3-1, ui/click becomes ui_click, the eight hash
// digits, then v3-1.wav, joined by dots.
std::string cacheName(const std::string& path, const std::string& versions) {
    std::string base;
    for (char c : path) base += (c == '/' || c == '.') ? '_' : c;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%08x", unsigned(wav::fnv1a(path.data(), path.size()) & 0xffffffffu));
    return base + "." + hash + ".v" + versions + ".wav";
}

}  // namespace

// ---------------------------------------------------------------- AudioClip

AudioClip::AudioClip(std::string path) : path_(std::move(path)), id_(++g_nextClipId) {}

// True means the clip has settled, either ready or missing; false means the time ran out. A clip
// that has already settled returns at once.
bool AudioClip::wait(double seconds) const {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return status() != Status::Loading; });
}

// The samples are in place before the status is stored with release order, so a thread that reads
// Ready with acquire order sees all of them. Changing the status under the lock keeps wait() from
// missing the notification between its check and its sleep.
void AudioClip::finish(PcmData data, std::string origin) {
    {
        std::lock_guard lock(m_);
        pcm_ = std::move(data);
        origin_ = std::move(origin);
        status_.store(Status::Ready, std::memory_order_release);
    }
    cv_.notify_all();
}

void AudioClip::fail() {
    {
        std::lock_guard lock(m_);
        status_.store(Status::Missing, std::memory_order_release);
    }
    cv_.notify_all();
}

// ---------------------------------------------------------------- ClipLibrary

ClipLibrary::ClipLibrary(int workers) {
    if (workers <= 0) {
        // Synthesis is heavy; a few workers make the bank quickly without taking the machine.
        const int cores = int(std::thread::hardware_concurrency());
        // 8 cores give 2 workers and 16 give 3. With under 4 cores, or when the count is unknown
        // and reported as 0, there is 1.
        workers = std::clamp(cores / 4, 1, 3);
    }
    workerCount_ = workers;
}

ClipLibrary::~ClipLibrary() { shutdown(); }

void ClipLibrary::setCacheDir(const fs::path& dir) {
    std::lock_guard lock(m_);
    cacheDir_ = dir;
}

// Emptying the map makes later requests load from the new list. Handles given out earlier keep
// their clips, and jobs already queued keep the list they were made with through its shared
// pointer.
void ClipLibrary::setProviders(std::vector<ClipProviderEntry> providers) {
    std::lock_guard lock(m_);
    providers_ = std::make_shared<const std::vector<ClipProviderEntry>>(std::move(providers));
    customProviders_ = true;
    clips_.clear();
}

void ClipLibrary::useRegisteredProviders() {
    std::lock_guard lock(m_);
    providers_.reset();
    customProviders_ = false;
    clips_.clear();
}

// The caller holds the lock. Jobs share the returned list, which is never changed in place, so
// workers can read it unlocked.
std::shared_ptr<const std::vector<ClipProviderEntry>> ClipLibrary::providersSnapshot() {
    // The registered providers are all in place once static initialisation is over, which is
    // long before the first clip is asked for.
    if (!providers_) providers_ = std::make_shared<const std::vector<ClipProviderEntry>>(clipProviders());
    return providers_;
}

// Versions 3 and 1 give "3-1", so a change to any provider's version leads to new cache file names
// and older files are not read. An empty key means no provider list yet or no providers, and turns
// caching off. The caller holds the lock.
std::string ClipLibrary::versionKey() const {
    if (!providers_ || providers_->empty()) return {};
    std::string key;
    for (auto& p : *providers_) key += (key.empty() ? "" : "-") + std::to_string(p.version);
    return key;
}

fs::path ClipLibrary::cacheFile(const std::string& path) const {
    std::lock_guard lock(m_);
    const std::string versions = versionKey();
    if (cacheDir_.empty() || versions.empty()) return {};
    return cacheDir_ / cacheName(path, versions);
}

// Besides limiting length and characters, this refuses empty, "." and ".." parts, so a path such
// as sfx/../x cannot climb out of the folder it is joined to.
bool ClipLibrary::validPath(const std::string& path) {
    if (path.empty() || path.size() > 200 || path.front() == '/' || path.back() == '/') return false;
    for (char c : path)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/'))
            return false;
    size_t start = 0;
    while (start <= path.size()) {
        // Past the last slash find() returns npos, which min() turns into the length. `start` then
        // becomes length + 1 and ends the loop.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ClipLibrary::makeJob(const std::string& path, Job& job) {
    job.assetWav = Assets::file(path, ".wav");
    std::lock_guard lock(m_);
    // The snapshot comes before versionKey(), which returns an empty key while no provider list is
    // set.
    job.providers = providersSnapshot();
    const std::string versions = versionKey();
    if (!cacheDir_.empty() && !versions.empty()) job.cacheFile = cacheDir_ / cacheName(path, versions);
    return true;
}

ClipHandle ClipLibrary::get(const std::string& path) {
    if (path.empty()) return nullptr;
    ++requests_;
    // The request counter serves as a clock: stamping the entry here marks it as recently used for
    // dropIdleClips().
    if (auto it = clips_.find(path); it != clips_.end()) {
        it->second.asked = requests_;
        return it->second.clip;
    }
    dropIdleClips();
    auto clip = std::make_shared<AudioClip>(path);
    // Entered before loading begins, so further requests for the path share this clip and queue no
    // second job. Missing clips stay in the map too, so a bad path is reported once, not at every
    // request.
    clips_[path] = Held{clip, requests_};
    if (!validPath(path)) {
        log::error("audio: '{}' is not a clip path (letters, digits, '_', '-', '.' and '/' between names)", path);
        clip->fail();
        std::lock_guard lock(m_);
        ++stats_.missing;
        return clip;
    }
    Job job;
    job.clip = clip;
    makeJob(path, job);
    {
        std::lock_guard lock(m_);
        queue_.push_back(std::move(job));
        if (workers_.empty()) startWorkers();
    }
    work_.notify_one();
    return clip;
}

void ClipLibrary::warm(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        if (clips_.count(path) || !validPath(path)) continue;
        Job job;
        // This clip never enters the map. The job exists to leave a cache file behind, and the
        // samples go when it ends.
        job.clip = std::make_shared<AudioClip>(path);
        job.keep = false;
        makeJob(path, job);
        // An empty cache file means no cache folder or no providers, which holds for the remaining
        // paths as well, so the whole call stops.
        if (job.cacheFile.empty()) return;
        {
            std::lock_guard lock(m_);
            // The path stays in this set until workerLoop() finishes the job, so warming it twice
            // in a row queues it once.
            if (!warming_.insert(path).second) continue;
            queue_.push_back(std::move(job));
            if (workers_.empty()) startWorkers();
        }
        work_.notify_one();
    }
}

void ClipLibrary::preload(const std::vector<std::string>& paths) {
    for (auto& p : paths) get(p);
}

// Moves a waiting clip to the front of the queue. One that is loading, finished or already first
// is left alone. Jobs are matched by clip object, so a warming job for the same path does not
// count.
void ClipLibrary::hurry(const AudioClip& clip) {
    std::lock_guard lock(m_);
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.clip.get() == &clip; });
    if (it == queue_.end() || it == queue_.begin()) return;
    Job j = std::move(*it);
    queue_.erase(it);
    queue_.push_front(std::move(j));
}

// An empty queue is not enough: workers take a job out before loading it, and `busy_` counts those
// still under way.
bool ClipLibrary::waitIdle(double seconds) {
    std::unique_lock lock(m_);
    return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                          [this] { return queue_.empty() && busy_ == 0; });
}

void ClipLibrary::clearMemory() { clips_.clear(); }

size_t ClipLibrary::bytesInMemory() const {
    size_t bytes = 0;
    for (const auto& [path, held] : clips_)
        if (held.clip->ready()) bytes += held.clip->pcm().samples.size() * sizeof(int16_t);
    return bytes;
}

void ClipLibrary::dropIdleClips() {
    // Only loaded clips that no source, voice or loading job holds: the library's is the last
    // reference, so letting go frees the samples.
    std::vector<std::map<std::string, Held>::iterator> idle;
    for (auto it = clips_.begin(); it != clips_.end(); ++it)
        if (it->second.clip.use_count() == 1 && it->second.clip->ready()) idle.push_back(it);
    // Most recently requested first, so the budget goes to those. With a budget of 10 MB and idle
    // clips of 6, 5 and 3 MB in that order, the 6 and the 3 stay and the 5 goes. Erasing one map
    // entry leaves the other iterators valid.
    std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.asked > b->second.asked; });
    size_t kept = 0;
    for (auto it : idle) {
        const size_t bytes = it->second.clip->pcm().samples.size() * sizeof(int16_t);
        if (kept + bytes <= idleBudget_) {
            kept += bytes;
        } else {
            log::debug("audio: '{}' let go ({} KB, unused)", it->first, bytes >> 10);
            clips_.erase(it);
        }
    }
}

void ClipLibrary::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_);
        stop_ = true;
        // Taken out under the lock but joined without it, since each worker needs the lock to see
        // `stop_` and leave.
        threads.swap(workers_);
    }
    work_.notify_all();
    for (auto& t : threads) t.join();
    std::lock_guard lock(m_);
    // Cleared so that the library can be used again: with `workers_` empty, the next queued job
    // starts new threads, which also take up jobs left in the queue.
    stop_ = false;
}

bool ClipLibrary::working() const {
    std::lock_guard lock(m_);
    return !workers_.empty();
}

ClipLibrary::Stats ClipLibrary::stats() const {
    std::lock_guard lock(m_);
    return stats_;
}

void ClipLibrary::startWorkers() {
    for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { workerLoop(); });
}

void ClipLibrary::workerLoop() {
    std::unique_lock lock(m_);
    for (;;) {
        work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Stopping wins over waiting jobs. A job already being loaded is finished first, because
        // the flag is looked at only between jobs.
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        // Loading runs unlocked so that other workers and requests can go on; load() also takes
        // this lock itself to count results.
        lock.unlock();
        load(job);
        lock.lock();
        if (!job.keep) warming_.erase(job.clip->path());
        --busy_;
        if (queue_.empty() && busy_ == 0) idle_.notify_all();
    }
}

void ClipLibrary::load(Job& job) {
    AudioClip& clip = *job.clip;
    const std::string& path = clip.path();
    std::error_code ec;
    auto count = [this](int Stats::*field) {
        std::lock_guard lock(m_);
        ++(stats_.*field);
    };

    if (!job.keep) {
        // Warming: a designer's WAV or a cache file already there is all that is needed.
        if (fs::is_regular_file(job.assetWav, ec) || fs::is_regular_file(job.cacheFile, ec)) return;
    }

    // A designer's WAV under assets/ wins over everything made by code.
    if (fs::is_regular_file(job.assetWav, ec)) {
        PcmData pcm;
        std::string err;
        if (wav::read(job.assetWav, pcm, err)) {
            count(&Stats::fromAssets);
            clip.finish(std::move(pcm), "asset");
            return;
        }
        // A WAV that cannot be read is no dead end: the clip falls through to the cache and the
        // providers.
        log::error("audio: {} cannot be played: {}", Assets::displayName(path, ".wav"), err);
    }

    if (!job.cacheFile.empty() && fs::is_regular_file(job.cacheFile, ec)) {
        PcmData pcm;
        std::string err;
        if (wav::read(job.cacheFile, pcm, err, true)) {
            count(&Stats::fromCache);
            clip.finish(std::move(pcm), "cache");
            return;
        }
        log::warn("audio: discarding the damaged cache file {} ({}); making '{}' again", job.cacheFile.string(), err,
                  path);
        fs::remove(job.cacheFile, ec);
        count(&Stats::corruptCache);
    }

    // The first provider that knows the path and makes a playable sound wins; one that throws or
    // returns unusable samples hands over to the next. Exceptions are caught here because one
    // leaving a worker thread would end the program.
    for (auto& entry : *job.providers) {
        PcmClip made;
        bool known = false;
        try {
            known = entry.provider && entry.provider(path, made);
        } catch (const std::exception& e) {
            log::error("audio: the sound maker failed on '{}': {}", path, e.what());
            continue;
        } catch (...) {
            log::error("audio: the sound maker failed on '{}'", path);
            continue;
        }
        if (!known) continue;
        PcmData pcm;
        std::string note;
        if (!toPcm16(made, pcm, note)) {
            log::error("audio: the sound made for '{}' cannot be played: {}", path, note);
            continue;
        }
        if (!note.empty()) log::warn("audio: '{}': {}", path, note);
        if (!job.cacheFile.empty()) {
            std::string err;
            const auto bytes = wav::encode(pcm);
            std::error_code ec;
            const auto dir = job.cacheFile.parent_path();
            // A probe, when set, replaces the question to the file system, and `ec` then stays
            // clear.
            const uint64_t available = freeSpace_ ? freeSpace_(dir) : fs::space(dir, ec).available;
            if (!freeSpace_ && ec) {
                // No answer about the disk: write and let the write say what is wrong.
                if (!wav::writeAtomically(job.cacheFile, bytes, err))
                    log::warn("audio: cannot cache '{}': {}", path, err);
            } else if (available < bytes.size() + kDiskReserveBytes) {
                // exchange() lets only the first worker that gets here log the warning; later
                // sounds are just counted. The shift by 20 turns bytes into MiB.
                if (!warnedDiskFull_.exchange(true))
                    log::warn(
                        "audio: the disk of {} has {} MiB free; sounds are not cached so that the saved progress "
                        "keeps its room (they are made again at the next launch)",
                        dir.string(), available >> 20);
                count(&Stats::notCached);
            } else if (!wav::writeAtomically(job.cacheFile, bytes, err)) {
                log::warn("audio: cannot cache '{}': {}", path, err);
            }
        }
        count(job.keep ? &Stats::synthesized : &Stats::warmed);
        // Moves the samples away, so it has to follow the encoding for the cache. A failed cache
        // write does not matter here: the sound still plays.
        clip.finish(std::move(pcm), "provider");
        return;
    }

    log::error("audio: no sound for '{}' (no file {} and no sound maker knows it); it stays silent", path,
               Assets::displayName(path, ".wav"));
    count(&Stats::missing);
    clip.fail();
}

// Meant to be called before the first clip is requested, since workers read the probe without the
// lock.
void ClipLibrary::setFreeSpaceProbe(FreeSpaceProbe probe) { freeSpace_ = std::move(probe); }

// Built on first use and destroyed at program exit, where the destructor joins the workers.
ClipLibrary& clipLibrary() {
    static ClipLibrary library;
    return library;
}

}  // namespace dravio
