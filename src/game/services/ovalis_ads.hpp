#pragma once
// The promotion list as the remote configuration holds it under "ads":
//
//     {"ads": [{"adId": "...", "location": "main", "adType": "image", "localFile": "x.png", ...}]}
//
//   Ad       one entry as parsed; an absent key (or one of another type) leaves its field at
//            false, 0 or empty, unknown keys are ignored
//   Ads      the whole list
//   AdMedia  one usable entry with its decoded picture and its file in the cache
//
// The list comes from the network, so its reader is bounded: a text that is not JSON, nests
// deeper than a list of entries can, or holds more entries than the game would ever show is
// refused or cut with an error.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ui_draw_list.hpp"

namespace dravio {

// A decoded promotion picture, shared by every entry that names the same file.
using AdTexture = std::shared_ptr<const UiImage>;

struct Ad {
    bool enabledAndroid = false;
    bool enabledIOS = false;
    std::string location;            // "main", "interstitial", "exit" or "icon"
    std::string sourceMediaAndroid;  // address of the picture
    std::string sourceMediaIOS;
    std::string localFile;    // file name inside the cache folder
    std::string linkAndroid;  // page opened when the player taps the entry
    std::string linkIOS;
    int adDelay = 0;               // minutes between two displays
    int adDisplayCount = 0;        // displays per counting period
    bool adRepeatEachDay = false;  // the count starts again 24 hours after the period began
    std::string adId;
    std::string adType;  // "image" is decoded into a picture
    std::string appName;
    std::string appBundleIdAndroid;
    std::string appBundleIdIOS;
};

struct Ads {
    static constexpr size_t kMaxEntries = 64;  // more than any menu shows; the rest is dropped

    // Null elements of the list stay as empty slots (an entry that is "missing").
    std::vector<std::shared_ptr<const Ad>> ads;

    // The list in `text`, or nullopt with `error` set. Entries past kMaxEntries are read past,
    // never built. `stop`, when raised by another thread, ends the reading early (a failure).
    static std::optional<Ads> parse(const std::string& text, std::string& error,
                                    const std::atomic<bool>* stop = nullptr);
};

class AdMedia {
public:
    AdMedia() = default;
    explicit AdMedia(std::shared_ptr<const Ad> ad) : mAd(std::move(ad)) {}

    bool IsEnabled() const { return mAd && mAd->enabledAndroid; }
    std::string GetLocation() const { return mAd ? mAd->location : std::string(); }
    std::string GetSourceMedia() const { return mAd ? mAd->sourceMediaAndroid : std::string(); }
    std::string GetLocalFile() const { return mAd ? mAd->localFile : std::string(); }
    std::string GetLink() const { return mAd ? mAd->linkAndroid : std::string(); }
    int GetAdDelay() const { return mAd ? mAd->adDelay : 0; }
    int GetAdDisplayCount() const { return mAd ? mAd->adDisplayCount : 0; }
    bool GetAdRepeatEachDay() const { return mAd && mAd->adRepeatEachDay; }
    std::string GetAdId() const { return mAd ? mAd->adId : std::string(); }
    std::string GetAdType() const { return mAd ? mAd->adType : std::string(); }
    std::string GetAppName() const { return mAd ? mAd->appName : std::string(); }
    std::string GetAppBundleId() const { return mAd ? mAd->appBundleIdAndroid : std::string(); }

    const AdTexture& GetTexture() const { return mTexture; }
    void SetTexture(AdTexture t) { mTexture = std::move(t); }
    const std::string& GetFileNameAccessible() const { return mFileNameAccessible; }
    void SetFileNameAccessible(std::string path) { mFileNameAccessible = std::move(path); }

    const std::shared_ptr<const Ad>& ad() const { return mAd; }

private:
    std::shared_ptr<const Ad> mAd;
    AdTexture mTexture;
    std::string mFileNameAccessible;
};

}  // namespace dravio
