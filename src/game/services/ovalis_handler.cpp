/*
 * Fetches the promotion list from the remote configuration, filters it and builds the list of
 * usable entries with their decoded pictures. Initialize starts this once; the service's callbacks
 * reach the handler only through the shared queue, whose actions onUpdate runs on the main thread.
 * There receivedList starts processAds, which takes the entries one after another over many
 * frames, waiting on download and loadTexture as needed. The cache folder is prepared in onCreate;
 * without it only entries excluded from downloading can be listed. Decoded pictures share one byte
 * budget.
 */
#include "game/services/ovalis_handler.hpp"

#include "game/services/ovalis_utils.hpp"

#include <stb_image.h>
#include <stb_image_resize.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/files/cache_files.hpp"
#include "engine/files/file_io.hpp"
#include "platform/http/http_client.hpp"
#include "platform/os/link_opener.hpp"
#include "platform/remote_config/remote_config.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(OvalisHandler);

DRAVIO_STATIC_FIELDS(OvalisHandler) {
    v.property("Version", PropertyField(
                              "string", [] { return Json(OvalisHandler::Version); }, nullptr))
        .about("the promotion client's version");
    v("LogDebug", OvalisHandler::LogDebug).about("progress lines are logged; errors are logged always");
}

namespace {

// Pixels decoded off the main thread; made into a picture on it.
struct DecodedPicture {
    // Both sides stay 0 and rgba stays empty when error is set.
    int width = 0, height = 0;
    // Four bytes a pixel in tightly packed rows, so width * height * 4 bytes in all.
    std::vector<uint8_t> rgba;
    std::string error;
};

// Decodes the file and brings it down to at most maxW x maxH, each side on its own: the menu
// stretches a picture over its box, so a picture is never held larger than it is drawn.
DecodedPicture decodePicture(const std::string& path, int maxW, int maxH) {
    DecodedPicture out;
    // Only a regular file of the cache, never past the size of a download.
    std::string bytes;
    if (readFileLimited(path, static_cast<size_t>(OvalisHandler::kMaxMediaBytes), bytes, out.error) != FileRead::Ok) {
        if (out.error.empty()) out.error = "cannot read " + path;
        return out;
    }
    int w = 0, h = 0, n = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb_image takes the length as an int, so kMaxMediaBytes, which bounds the bytes read, must
    // stay within an int's range.
    const int len = static_cast<int>(bytes.size());
    // Reads only the header, which gives the size without allocating memory for the pixels.
    if (!stbi_info_from_memory(data, len, &w, &h, &n)) {
        out.error = path + " is not a picture";
        return out;
    }
    // The header is checked before a pixel is decoded: it may claim any size.
    if (w <= 0 || h <= 0 || w > OvalisHandler::kMaxSide || h > OvalisHandler::kMaxSide ||
        static_cast<int64_t>(w) * h > OvalisHandler::kMaxPixels) {
        out.error = path + " claims " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than allowed";
        return out;
    }
    // The final 4 asks for RGBA whatever the file holds, so the buffer is w * h * 4 bytes; n still
    // reports the file's own channel count and must not be used for sizes.
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!px) {
        out.error = path + " could not be decoded";
        return out;
    }
    // A 2000x500 picture for a 1000x1000 box becomes 1000x500: only the side that is too long
    // shrinks, and a smaller picture is never enlarged.
    const int dw = std::min(w, maxW);
    const int dh = std::min(h, maxH);
    if (dw == w && dh == h) {
        out.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
    } else {
        out.rgba.resize(static_cast<size_t>(dw) * dh * 4);
        // A stride of 0 tells the resizer that rows are packed without gaps; a result of 0 means
        // failure.
        if (!stbir_resize_uint8(px, w, h, 0, out.rgba.data(), dw, dh, 0, 4)) {
            // The pixels belong to stb_image and nothing releases them automatically, so each way
            // out after the decoding has to free them.
            stbi_image_free(px);
            out.rgba.clear();
            out.error = path + " could not be scaled";
            return out;
        }
    }
    stbi_image_free(px);
    out.width = dw;
    out.height = dh;
    return out;
}

}  // namespace

// Finds the client or makes it on first use, so a caller gets null only while there is no world.
OvalisHandler* OvalisHandler::Instance() {
    if (!hasWorld()) return nullptr;
    if (auto* found = world().findComponent<OvalisHandler>()) return found;
    GameObject* go = world().create(kObjectName);
    go->markPersistent();
    return go->addComponent<OvalisHandler>();
}

OvalisHandler::~OvalisHandler() = default;

void OvalisHandler::fields(FieldVisitor& v) {
    v("mAdCachePath", mAdCachePath).about("the cache folder of the promotion pictures");
    v("mAdsReady", mAdsReady).about("the list has been processed once");
    v.property("mAdDataList", PropertyField(
                                  "list",
                                  [this] {
                                      // Built anew at each read; a picture appears only as true or
                                      // false, so an entry listed without one can be told apart.
                                      Json a = Json::array();
                                      for (const auto& m : mAdDataList)
                                          a.push_back({{"adId", m.GetAdId()},
                                                       {"location", m.GetLocation()},
                                                       {"link", m.GetLink()},
                                                       {"texture", m.GetTexture() != nullptr}});
                                      return a;
                                  },
                                  nullptr))
        .about("the usable entries, in list order");
    v.property("mReceivedAds", PropertyField(
                                   "int", [this] { return Json(mReceivedAds.ads.size()); }, nullptr))
        .about("entries in the last list received");
    v.property("mLocalFullPathToTextureHash",
               PropertyField(
                   "int", [this] { return Json(mLocalFullPathToTextureHash.size()); }, nullptr))
        .about("pictures decoded, one per cached file and drawn size");
    v.property("decodedBytes", PropertyField(
                                   "int", [this] { return Json(mDecodedBytes); }, nullptr))
        .unit("bytes")
        .about("pixels held by the decoded promotion pictures, all of them together");
    v.property("mExecutionQueue", PropertyField(
                                      "int",
                                      [this] {
                                          std::lock_guard lock(mQueue->lock);
                                          return Json(mQueue->actions.size());
                                      },
                                      nullptr))
        .about("actions waiting for the main thread");
    // Read when a download begins, so a change applies to the next picture and not to one under
    // way.
    v("downloadSeconds", downloadSeconds)
        .unit("seconds")
        .range(0.1, 600)
        .about("a picture's download ends after this long");
    v("downloads", mDownloads).about("downloads started in this app run");
    v("decodes", mDecodes).about("pictures decoded in this app run");
}

void OvalisHandler::Log(const std::string& message) {
    if (LogDebug) log::info("(t:{:.2f}){}", Time::realtimeSinceStartup(), message);
}

void OvalisHandler::LogError(const std::string& message) {
    log::error("(t:{:.2f}){}", Time::realtimeSinceStartup(), message);
}

// Judges the link as one that came from the network; any verdict other than Ok refuses it.
bool OvalisHandler::IsAllowedLink(const std::string& link) {
    return platform::checkLink(link, platform::LinkSource::Network) == platform::LinkVerdict::Ok;
}

void OvalisHandler::onCreate() {
    // Any failure here only leaves the cache unusable; the game goes on.
    try {
        const std::string dataDir = Engine::exists() ? Engine::get().dataDir() : std::string();
        if (dataDir.empty()) {
            LogError("no data folder: promotion pictures cannot be kept");
            // Leaves before the cache is marked usable, so processAds passes over each entry that
            // would need a file.
            return;
        }
        mAdCachePath = dataDir + "/" + kCacheFolder;
        std::string error;
        mCacheUsable = prepareCacheFolder(mAdCachePath, error);
        if (!mCacheUsable) LogError("promotion cache: " + error);
    } catch (const std::exception& e) {
        LogError(e.what());
    }
}

void OvalisHandler::enqueue(const std::shared_ptr<ExecutionQueue>& q, std::function<void()> action) {
    std::lock_guard lock(q->lock);
    q->actions.push_back(std::move(action));
}

void OvalisHandler::enqueueWeak(const std::weak_ptr<ExecutionQueue>& q, std::function<void()> action) {
    if (auto live = q.lock()) enqueue(live, std::move(action));
}

Routine OvalisHandler::runThenWaitAFrame(std::function<void()> f) {
    f();
    co_await NextFrame{};
}

void OvalisHandler::onUpdate() {
    // Oldest first, all of them, under the lock the service's threads queue with.
    std::lock_guard lock(mQueue->lock);
    while (!mQueue->actions.empty()) {
        // Taken off the queue before it runs, so an action that throws is not found there again at
        // the next drain.
        auto action = std::move(mQueue->actions.front());
        mQueue->actions.pop_front();
        action();
    }
}

// Works once per client. The callback is queued when the service reports itself available, not
// when the list has arrived, and it is dropped without a call if the service is absent or
// unavailable or if this is a repeated call.
void OvalisHandler::Initialize(std::optional<OvalisConfig> config, std::function<void()> result) {
    // The service pointer is stored only when the dependency check answers; mStarted covers the
    // time until then, and also a start that failed.
    if (mQueue->service.load() != nullptr || mStarted) {
        Log("Ovalis is already initialized!");
        return;
    }
    mStarted = true;
    if (config) mConfig = std::move(*config);
    Log("Ovalis " + std::string(Version) + " initializing.");
    platform::RemoteConfig* service = platform::remoteConfig();
    if (!service) {
        LogError("no remote configuration service: no promotions in this run");
        return;
    }
    // The service takes the age in seconds: the default of 12 hours is passed as 43200.
    const double expiry = static_cast<double>(mConfig.RemoteConfigExpiration().count());
    // The callbacks may come after the client is gone, so they hold the queue weakly and give up
    // once it has expired.
    std::weak_ptr<ExecutionQueue> weak = mQueue;
    service->checkDependencies(
        [weak, service, expiry, result = std::move(result)](platform::RemoteConfig::DependencyStatus status) mutable {
            auto q = weak.lock();
            if (!q) return;
            if (status != platform::RemoteConfig::DependencyStatus::Available) {
                enqueue(q, [] { LogError("the remote configuration is not available: no promotions in this run"); });
                return;
            }
            // Stored before the fetch begins, because onRemoteActivated takes the service from the
            // queue.
            q->service.store(service);
            // Whether the fetch succeeded is not looked at: activation follows either way, and the
            // "ads" value read afterwards decides.
            service->fetch(expiry, [weak, service](bool) {
                if (weak.expired()) return;
                service->activate([weak](bool) { onRemoteActivated(weak); });
            });
            if (result) enqueue(q, std::move(result));
        });
}

// On a thread of the service: reads the list and hands it to the main thread.
void OvalisHandler::onRemoteActivated(const std::weak_ptr<ExecutionQueue>& weak) {
    // The strong reference keeps the queue alive until this function returns, even if the client
    // goes meanwhile.
    auto q = weak.lock();
    if (!q) return;
    platform::RemoteConfig* service = q->service.load();
    const std::string text = service ? service->getValue("ads") : std::string();
    if (text.empty()) {
        enqueue(q, [] { LogError("the remote configuration holds no \"ads\": no promotions in this run"); });
        return;
    }
    std::string error;
    // The closing flag doubles as the parser's stop signal, so a long text does not hold up the
    // end of the game.
    std::optional<Ads> ads = Ads::parse(text, error, service ? &service->closing() : nullptr);
    // Tested before the result, since a reading cut short by closing also yields no list and would
    // be logged as a broken one.
    if (service && service->closing()) return;  // the game is going
    if (!ads) {
        enqueue(q, [error] { LogError("the promotion list cannot be read: " + error); });
        return;
    }
    // A list together with an error means it was cut to the permitted number of entries; the
    // message is logged and the list still used.
    if (!error.empty()) enqueue(q, [error] { LogError("the promotion list: " + error); });
    // Held by pointer because a lambda's captures are const by default: the pointer is const, but
    // the list behind it can still be moved out.
    auto list = std::make_shared<Ads>(std::move(*ads));
    // Run by the client's own queue drain, so only while the client lives.
    enqueue(q, [handler = q->owner, list] { handler->receivedList(std::move(*list)); });
}

void OvalisHandler::receivedList(Ads ads) {
    // Stored before the routine starts, because processAds reads the entries from this member by
    // index over many frames.
    mReceivedAds = std::move(ads);
    Log("RemoteConfig received");
    startRoutine(processAds());
}

// Empty until the dependency check has succeeded, as the service is not stored before that.
std::vector<std::string> OvalisHandler::GetRemoteKeys() const {
    platform::RemoteConfig* s = mQueue->service.load();
    return s ? s->keys("") : std::vector<std::string>{};
}

std::string OvalisHandler::GetRemoteValue(const std::string& key) const {
    platform::RemoteConfig* s = mQueue->service.load();
    return s ? s->getValue(key) : std::string();
}

// Duplicates are recognised by the Ad object, not by adId, so two entries with the same id are
// both listed. The media is copied in, so its picture has to be set before this call; setting it
// later would not reach the list.
void OvalisHandler::addToList(const AdMedia& media) {
    for (const auto& m : mAdDataList)
        if (m.ad() == media.ad()) return;
    mAdDataList.push_back(media);
}

// Takes one entry at a time and waits for its download and decoding before the next, which keeps
// mAdDataList in list order. The cheap tests come first, so nothing is downloaded for an entry
// that would be dropped anyway.
Routine OvalisHandler::processAds() {
    const auto& excluded = mConfig.ExcludeDownloadAdList();
    for (size_t i = 0; i < mReceivedAds.ads.size(); ++i) {
        // Lives in this routine's frame, so the references given to download and loadTexture stay
        // valid while they are awaited.
        AdMedia media(mReceivedAds.ads[i]);
        if (!media.ad() || !media.IsEnabled()) continue;
        const std::string bundle = media.GetAppBundleId();
        // An empty id is not compared: the ignored id is empty by default, and every entry without
        // a package id would match it.
        if (!bundle.empty() && bundle == mConfig.IgnoredAppBundleId()) continue;
        bool installed = false;
        try {
            // If the check throws, installed stays false and the entry is treated as not
            // installed.
            installed = Utils::CheckAppInstalled(bundle);
        } catch (const std::exception& e) {
            LogError("Error trying to CheckAppInstalled(" + bundle + "): " + e.what());
        }
        if (installed) continue;
        const std::string link = media.GetLink();
        if (link.empty()) continue;
        if (!IsAllowedLink(link)) {
            LogError("promotion '" + media.GetAdId() + "' dropped: its link cannot open (" +
                     platform::describeVerdict(platform::checkLink(link, platform::LinkSource::Network)) + ")");
            continue;
        }
        // Tested before the file name and the cache, so these entries are listed without a picture
        // from here even when the cache is unusable.
        if (std::find(excluded.begin(), excluded.end(), media.GetAdId()) != excluded.end()) {
            addToList(media);
            continue;
        }
        const std::string localFile = media.GetLocalFile();
        if (media.GetSourceMedia().empty() || localFile.empty()) continue;
        // The name comes from the network and is joined to the cache folder below, so it is
        // checked before any path is built from it.
        if (std::string why; !isPlainFileName(localFile, &why)) {
            LogError("promotion '" + media.GetAdId() + "' dropped: its localFile is not a plain file name (" + why +
                     ")");
            continue;
        }
        if (!mCacheUsable) continue;
        const std::string path = mAdCachePath + "/" + localFile;
        // Has to be set before pictureKey and loadTexture, which both read the path from the
        // media.
        media.SetFileNameAccessible(path);
        const bool isImage = media.GetAdType() == "image";
        try {
            // A cached file is reused by name alone. A new source address under the same localFile
            // is not downloaded while the old file exists; a changed picture needs a new name.
            if (!isRegularFileIn(mAdCachePath, localFile)) {
                bool written = false;
                co_await download(media, written);
                // The file on disk decides: after a failed download there is none, and the entry
                // is left out of this run's list.
                if (isRegularFileIn(mAdCachePath, localFile)) {
                    if (isImage)
                        co_await loadTexture(media);
                    else
                        addToList(media);
                }
            } else if (auto it = mLocalFullPathToTextureHash.find(pictureKey(media));
                       it != mLocalFullPathToTextureHash.end()) {
                // An earlier entry with the same file and drawn size has already been through the
                // decoder; its picture is shared and costs no further bytes.
                media.SetTexture(it->second);
                addToList(media);
            } else if (isImage) {
                co_await loadTexture(media);
            } else {
                addToList(media);
            }
        } catch (const std::exception& e) {
            // What is caught here costs only this entry; the loop goes on with the next.
            LogError(e.what());
        }
    }
    cleanUpCache();
    // Set even when no entry was usable, so it means "processed", not "something to show".
    mAdsReady = true;
    co_await NextFrame{};
}

Routine OvalisHandler::download(AdMedia& media, bool& written) {
    const std::string file = media.GetLocalFile();
    platform::HttpLimits limits;
    limits.maxBytes = kMaxMediaBytes;
    limits.connectSeconds = 5;
    limits.totalSeconds = downloadSeconds;
    // Connecting may not outlast the whole download: with downloadSeconds at 2 both limits are 2,
    // with 20 they are 5 and 20.
    limits.connectSeconds = std::min(limits.connectSeconds, downloadSeconds);
    // Counts attempts, so failed downloads are included.
    ++mDownloads;
    auto call = platform::httpClient().get(media.GetSourceMedia(), limits);
    while (!call->done()) co_await NextFrame{};
    // Refers into the call object, which this routine's frame keeps until the end.
    const platform::HttpResult& r = call->result();
    if (r.networkError) {
        LogError("Error: " + r.error);
        co_return;
    }
    // Any other status writes nothing, so the body of an error page never ends up in the cache as
    // a picture.
    if (r.responseCode != 200) {
        Log("Response code is " + std::to_string(r.responseCode) + ". Expecting 200!");
        co_return;
    }
    Log("InternetFileDownloader: " + file + " done. Received " + std::to_string(r.body.size()) +
        " bytes. Response code: " + std::to_string(r.responseCode));
    std::string error;
    if (writeFileInto(mAdCachePath, file, r.body, error)) {
        written = true;
        Log("Written to disk: " + file);
    } else {
        LogError("Write to disk FAILED: " + file + " (" + error + ")");
    }
}

OvalisHandler::DrawnSize OvalisHandler::drawnSize(const AdMedia& media) {
    // Only "exit" uses the tile size; every other location, an unknown or empty one included, gets
    // the popup size.
    if (media.GetLocation() == "exit") return {kTileWidth, kTileHeight};
    return {kPopupWidth, kPopupHeight};
}

// The size is part of the key because the pixels are scaled to it: a file used both at "exit" and
// elsewhere is decoded once for each size and held twice.
std::string OvalisHandler::pictureKey(const AdMedia& media) {
    const DrawnSize size = drawnSize(media);
    return media.GetFileNameAccessible() + "|" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

Routine OvalisHandler::loadTexture(AdMedia& media) {
    const std::string path = media.GetFileNameAccessible();
    std::error_code ec;
    // The overload with an error code does not throw; a missing file ends here, and the entry is
    // not listed.
    if (!std::filesystem::is_regular_file(path, ec)) {
        LogError("Error: no file " + path);
        co_return;
    }
    const DrawnSize size = drawnSize(media);
    // The estimate assumes a picture that fills its box, the most the decoder can return: a box of
    // 400x300 counts as 480000 bytes. An entry refused here is still listed, without a picture.
    if (mDecodedBytes + static_cast<int64_t>(size.width) * size.height * 4 > maxDecodedBytes) {
        // Not even decoded: it could not be kept.
        LogError("promotion picture " + path + " skipped: the decoded pictures would pass " +
                 std::to_string(maxDecodedBytes) + " bytes");
        media.SetTexture(nullptr);
        addToList(media);
        co_return;
    }
    ++mDecodes;
    // Decoding runs on its own thread with copies of the path and size, touching nothing of the
    // handler, while this routine looks once a frame whether it is done. A future from std::async
    // waits for its thread when destroyed, so dropping the routine midway blocks until the
    // decoding ends.
    auto pending =
        std::async(std::launch::async, [path, size] { return decodePicture(path, size.width, size.height); });
    while (pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await NextFrame{};
    DecodedPicture pic = pending.get();
    AdTexture texture;
    // Tested again with the real size, which may be far below the estimate: a 200x100 picture in a
    // 400x300 box takes 80000 bytes.
    if (pic.error.empty() && mDecodedBytes + static_cast<int64_t>(pic.rgba.size()) > maxDecodedBytes) {
        LogError("promotion picture " + path + " skipped: the decoded pictures would pass " +
                 std::to_string(maxDecodedBytes) + " bytes");
    } else if (pic.error.empty()) {
        // Made into a picture here, on the main thread, where the renderer picks it up.
        auto img = std::make_shared<UiImage>();
        img->width = pic.width;
        img->height = pic.height;
        img->rgba = std::move(pic.rgba);
        img->id = UiImage::nextId();
        // Counted while the pixels are in place and only for pictures that are kept; nothing here
        // lowers the total again.
        mDecodedBytes += static_cast<int64_t>(img->rgba.size());
        texture = std::move(img);
    } else {
        LogError("promotion picture: " + pic.error);
    }
    media.SetTexture(texture);
    // A failure is recorded too, as a null picture: a later entry with the same key is listed
    // without one instead of decoding the broken file again.
    mLocalFullPathToTextureHash.emplace(pictureKey(media), texture);
    addToList(media);
}

// Runs only after a list has been received and processed, so a run without a readable list deletes
// nothing.
void OvalisHandler::cleanUpCache() {
    if (!mCacheUsable) return;
    std::vector<std::string> named;
    // Names come from the whole received list, not from the usable entries, so the file of an
    // entry that is merely disabled stays for later. A list naming no files leaves every cached
    // file unlisted.
    for (const auto& ad : mReceivedAds.ads)
        if (ad && !ad->localFile.empty()) named.push_back(ad->localFile);
    std::string error;
    try {
        const bool ok = removeUnlisted(
            mAdCachePath,
            [&named](const std::string& name) { return std::find(named.begin(), named.end(), name) != named.end(); },
            [](const std::string& name) { Log("Deleting Cache:" + name); }, error);
        if (!ok) LogError(error);
    } catch (const std::exception& e) {
        LogError(e.what());
    }
}

}  // namespace dravio
