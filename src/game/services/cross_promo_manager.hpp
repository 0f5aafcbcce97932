#pragma once
// CrossPromoManager — turns the promotion client's list (OvalisHandler) into what the menu
// shows: one "main" promotion popup per menu visit, rationed per entry by a display count and a
// delay between displays, and the pictures and links of the quit dialog's tiles. It starts the
// client at launch, tells the analytics service when the client became ready and each time a
// promotion is shown, and keeps each entry's rationing counters in the key-value store:
//
//     "displayCount"     + adId   displays in the current period (int)
//     "startOfaNewDay"   + adId   when the period began (stored time)
//     "timeForNextCross" + adId   earliest time of the next display (stored time)
//
// A stored time is the signed decimal text of a 64-bit value: bit 63 set for a local time, the
// low 62 bits the matching UTC time in 100-ns ticks since 1 January of year 1.
//
// The menu opens links through the game's one guarded opener; this class hands its own links
// (MainCrossClicked, the fallback store pages) to OpenLink, which goes the same way.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "game/services/ovalis_ads.hpp"
#include "game/services/singleton_component.hpp"

namespace dravio {

// A promotion picture that ships with the game, for an entry listed without a download.
struct IdTexturePair {
    std::string adId;
    std::string adTexture;  // asset path of the picture ("promo/marti_kacisi")
};

template <>
struct FieldCodec<IdTexturePair> {
    static void toJson(const IdTexturePair& p, Json& out);
    static bool fromJson(const Json& j, IdTexturePair& p, FieldContext& ctx);
    static const char* kind() { return "adId and texture"; }
};

// What the menu receives for one promotion.
struct CrossObject {
    std::string adId;
    std::string name;  // the promoted app's name
    std::string link;
    int adDelay = 0;    // minutes
    AdTexture texture;  // none when neither a download nor a shipped picture has one

    // Counts one display of the entry and returns its picture.
    AdTexture GetTextureAndIncreaseDisplayCount();
    const AdTexture& GetTexture() const { return texture; }
    void SetTexture(AdTexture t) { texture = std::move(t); }
};

class CrossPromoManager : public SingletonComponent<CrossPromoManager> {
    DRAVIO_COMPONENT(CrossPromoManager)
public:
    // Store keys: a prefix followed directly by the entry's adId.
    static constexpr const char* kDisplayCountKey = "displayCount";
    static constexpr const char* kStartOfNewDayKey = "startOfaNewDay";
    static constexpr const char* kTimeForNextCrossKey = "timeForNextCross";
    // 100-ns ticks.
    static constexpr int64_t kTicksPerMinute = 600'000'000LL;
    static constexpr int64_t kTicksPerDay = 24 * 60 * kTicksPerMinute;

    bool LogDebug = false;
    int remoteExpireHour = 5;
    int remoteExpireMinute = 0;
    std::string appBundleIdAndroid = "com.dravio.highway";
    std::string appBundleIdIOS = "com.dravio.highway";
    std::vector<IdTexturePair> hardCachedAds;
    std::string mainCrossLink;
    std::string mainCrossAdId;

    static inline std::string appBundleId;
    static inline bool OvalisInitialized = false;

    CrossPromoManager();
    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;

    std::optional<CrossObject> GetMainCrossObject() { return GetCrossObject("main"); }
    std::optional<CrossObject> GetInterstitialCrossObject() { return GetCrossObject("interstitial"); }
    std::optional<CrossObject> GetCrossObject(const std::string& type);
    std::vector<CrossObject> GetExitCrossObjects();
    std::optional<CrossObject> GetIconCrossObject();
    bool CanShowMainCross(const std::string& adId, int maxDisplayCount, bool repeat);
    void MainCrossClicked();
    static bool IsInitialized() { return OvalisInitialized; }
    const std::string& GetMainCrossLink() const { return mainCrossLink; }
    std::optional<std::string> GetRemoteValue(const std::string& key) const;
    bool GetRemoteValueBool(const std::string& key) const;

    // The maker's other games, each opened on its store page when no promotion is at hand.
    static constexpr int kFallbackGames = 7;
    static const std::vector<std::string>& FallbackPackages();
    static std::string FallbackStorePage(int index);  // 1-based; empty outside 1..7
    static void OpenFallbackGame(int index);

    // Hands a link to the game's guarded opener; false (with an error) when nothing opened it.
    static bool OpenLink(const std::string& link);
    // Tests record the links here instead of opening them; empty: the guarded opener.
    static inline std::function<bool(const std::string&)> linkOpener;

    // ---- stored times ----
    // Now, UTC, in 100-ns ticks since year 1; tests set `clock`.
    static int64_t NowTicks();
    static inline std::function<int64_t()> clock;
    static std::string StoreTime(int64_t utcTicks);  // as a local time: bit 63 set
    // The UTC ticks of a stored time; nullopt when the text is not one.
    static std::optional<int64_t> ReadTime(const std::string& text);

private:
    friend struct CrossObject;
    Routine reportInitLater();
    CrossObject makeCrossObject(const AdMedia& media);
    AdTexture hardCachedTexture(const std::string& adId);
    static void countDisplay(const std::string& adId, int adDelay);
    void logDecision(const std::string& message) const;

    std::vector<std::pair<std::string, AdTexture>> decodedHardCached_;
};

}  // namespace dravio
