/*
 * Turns the text of the promotion list into Ad records, under limits on size, depth and number of
 * entries. parse reads the whole text into a JSON tree first, then copies known keys into one
 * record per entry through the three small readers, which leave a field at its default when the
 * key does not fit.
 */
#include "game/services/ovalis_ads.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/json_read.hpp"

namespace dravio {

namespace {

// The largest delay or count an entry may ask for: about nineteen years of minutes.
constexpr int64_t kMaxNumber = 10'000'000;

// Only a real JSON boolean counts: 1 or "true" leaves the field as it was.
void readBool(const nlohmann::json& e, const char* key, bool& out) {
    if (auto it = e.find(key); it != e.end() && it->is_boolean()) out = it->get<bool>();
}
void readString(const nlohmann::json& e, const char* key, std::string& out) {
    if (auto it = e.find(key); it != e.end() && it->is_string()) out = it->get<std::string>();
}
void readInt(const nlohmann::json& e, const char* key, int& out) {
    auto it = e.find(key);
    if (it == e.end()) return;
    // The library counts unsigned numbers as integers too, so they are tested first:
    // 18446744073709551615 read as a signed value would turn negative and clamp to 0, while here
    // it becomes 10000000. A negative such as -5 ends at 0, and a fraction such as 2.5 matches
    // neither branch and leaves the field alone.
    if (it->is_number_unsigned())
        out = static_cast<int>(std::min<uint64_t>(it->get<uint64_t>(), kMaxNumber));
    else if (it->is_number_integer())
        out = static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), 0, kMaxNumber));
}

}  // namespace

std::optional<Ads> Ads::parse(const std::string& text, std::string& error, const std::atomic<bool>* stop) {
    JsonLimits limits;
    limits.maxBytes = 1 << 20;
    limits.maxDepth = 8;  // {"ads": [ {entry} ]} is three deep
    limits.maxArrayItems = kMaxEntries;
    limits.stop = stop;
    JsonReadReport report;
    auto j = parseJsonLimited(text, error, limits, &report);
    if (!j) return std::nullopt;
    // The order matters: operator[] on a mutable JSON object inserts a missing key as null, so
    // contains is asked first.
    if (!j->is_object() || !j->contains("ads") || !(*j)["ads"].is_array()) {
        error = "expected an object with an \"ads\" list";
        return std::nullopt;
    }
    Ads out;
    const auto& list = (*j)["ads"];
    // This error comes with a result: 80 entries give a list of 64 and this message, so callers
    // must test the returned optional, not the text.
    if (report.droppedItems > 0 && list.size() == kMaxEntries)
        error = "the list holds more than " + std::to_string(kMaxEntries) + " entries; only the first " +
                std::to_string(kMaxEntries) + " are used";
    for (const auto& e : list) {
        // Anything but an object, a number or a string as much as null, takes an empty slot, which
        // keeps the other entries at their positions.
        if (!e.is_object()) {
            out.ads.push_back(nullptr);
            continue;
        }
        auto ad = std::make_shared<Ad>();
        readBool(e, "enabledAndroid", ad->enabledAndroid);
        readBool(e, "enabledIOS", ad->enabledIOS);
        readString(e, "location", ad->location);
        readString(e, "sourceMediaAndroid", ad->sourceMediaAndroid);
        readString(e, "sourceMediaIOS", ad->sourceMediaIOS);
        readString(e, "localFile", ad->localFile);
        readString(e, "linkAndroid", ad->linkAndroid);
        readString(e, "linkIOS", ad->linkIOS);
        readInt(e, "adDelay", ad->adDelay);
        readInt(e, "adDisplayCount", ad->adDisplayCount);
        readBool(e, "adRepeatEachDay", ad->adRepeatEachDay);
        readString(e, "adId", ad->adId);
        readString(e, "adType", ad->adType);
        readString(e, "appName", ad->appName);
        readString(e, "appBundleIdAndroid", ad->appBundleIdAndroid);
        readString(e, "appBundleIdIOS", ad->appBundleIdIOS);
        out.ads.push_back(std::move(ad));
    }
    return out;
}

}  // namespace dravio
