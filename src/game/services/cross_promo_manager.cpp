#include "game/services/cross_promo_manager.hpp"

#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/texture_widget.hpp"
#include "game/services/ovalis_config.hpp"
#include "game/services/ovalis_handler.hpp"
#include "platform/analytics/analytics.hpp"
#include "platform/os/link_opener.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CrossPromoManager);

DRAVIO_STATIC_FIELDS(CrossPromoManager) {
    v("OvalisInitialized", CrossPromoManager::OvalisInitialized)
        .about("the promotion client has its list; never goes back to false");
    v("appBundleId", CrossPromoManager::appBundleId).about("this game's package id, copied at creation");
}

namespace {
// Ticks between year 1 and 1970.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
constexpr uint64_t kLocalBit = uint64_t(1) << 63;
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
// The store page of one of our games; the store app's own scheme is a setting of the opener.
constexpr const char* kStorePage = "https://games.dravio.example/store/";
}  // namespace

void FieldCodec<IdTexturePair>::toJson(const IdTexturePair& p, Json& out) {
    out = Json{{"adId", p.adId}, {"adTexture", p.adTexture}};
}

// Parses into a separate value and assigns at the end, so p keeps its old content when an entry is
// refused. adTexture may be missing or empty; otherwise it must pass the asset path check.
bool FieldCodec<IdTexturePair>::fromJson(const Json& j, IdTexturePair& p, FieldContext& ctx) {
    if (!j.is_object() || !j.contains("adId") || !j["adId"].is_string())
        return ctx.fail("expected {\"adId\": text, \"adTexture\": asset path}, got " + jsonExcerpt(j));
    IdTexturePair next;
    next.adId = j["adId"].get<std::string>();
    if (j.contains("adTexture")) {
        if (!j["adTexture"].is_string()) return ctx.fail("adTexture must be an asset path");
        next.adTexture = j["adTexture"].get<std::string>();
        if (!next.adTexture.empty() && !isSafeAssetPath(next.adTexture))
            return ctx.fail("adTexture '" + next.adTexture + "' is not a path inside the game's data");
    }
    p = std::move(next);
    return true;
}

// ---- stored times ----

int64_t CrossPromoManager::NowTicks() {
    // A clock that is set replaces the system time for the rationing below.
    if (clock) return clock();
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    // A tick is 100 nanoseconds, ten to the microsecond: one second after the start of 1970 is
    // kUnixEpochTicks + 10,000,000.
    return kUnixEpochTicks + us.count() * 10;
}

// The top bit makes the text a negative number: 5 ticks are stored as "-9223372036854775803", and
// ReadTime turns that back into 5.
std::string CrossPromoManager::StoreTime(int64_t utcTicks) {
    const uint64_t bits = (static_cast<uint64_t>(utcTicks) & kTicksMask) | kLocalBit;
    return std::to_string(static_cast<int64_t>(bits));
}

// The whole text must be one number: "12x", " 12" and "" give nothing. Callers replace that with a
// default, so a damaged entry does not stop the promotions.
std::optional<int64_t> CrossPromoManager::ReadTime(const std::string& text) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return static_cast<int64_t>(static_cast<uint64_t>(v) & kTicksMask);
}

// ---- the component ----

CrossPromoManager::CrossPromoManager() {
    // The promotions of the shipped list carry their pictures with the game.
    hardCachedAds = {{"marti_kacisi", "promo/marti_kacisi"},
                     {"kum_kalesi", "promo/kum_kalesi"},
                     {"gece_feneri", "promo/gece_feneri"}};
}

void CrossPromoManager::fields(FieldVisitor& v) {
    v("LogDebug", LogDebug).about("log each promotion decision");
    v("remoteExpireHour", remoteExpireHour)
        .unit("hours")
        .range(0, 24 * 365)
        .about("remote configuration kept this long");
    v("remoteExpireMinute", remoteExpireMinute).unit("minutes").range(0, 59).about("... and this many minutes");
    v("appBundleIdAndroid", appBundleIdAndroid).about("this game's package id; its own promotions are skipped");
    v("appBundleIdIOS", appBundleIdIOS).about("this game's id on the other platform; not read here");
    v("hardCachedAds", hardCachedAds).about("promotion pictures that ship with the game, by adId");
    v("mainCrossLink", mainCrossLink).about("link of the last main promotion found");
    v("mainCrossAdId", mainCrossAdId).about("adId of the last main promotion found");
}

void CrossPromoManager::actions(ActionBinder& a) {
    a("MainCrossClicked", [this] { MainCrossClicked(); });
    for (int i = 1; i <= kFallbackGames; ++i) {
        static const char* names[kFallbackGames] = {"openFallbackGame1", "openFallbackGame2", "openFallbackGame3",
                                                    "openFallbackGame4", "openFallbackGame5", "openFallbackGame6",
                                                    "openFallbackGame7"};
        // i is captured by value, since the handler runs long after the loop variable has gone.
        // Names are indexed from 0 while games are numbered from 1.
        a(names[i - 1], [i] { OpenFallbackGame(i); });
    }
}

// The id has to be copied here, before onStart passes it to the client as the one to ignore.
void CrossPromoManager::onCreate() {
    gameObject().markPersistent();
    appBundleId = appBundleIdAndroid;
}

void CrossPromoManager::onStart() {
    // The client is told not to download pictures for these ids; hardCachedTexture supplies them
    // from the game's own files instead.
    std::vector<std::string> shipped;
    for (const auto& p : hardCachedAds) shipped.push_back(p.adId);
    OvalisConfig config;
    config.ExpireRemoteConfig(std::chrono::hours(remoteExpireHour) + std::chrono::minutes(remoteExpireMinute))
        .ExcludeDownloadAdIds(shipped)
        .IgnoreAppBundleId(appBundleId);
    // The client's own log switch stays off whatever this component's LogDebug says, which governs
    // logDecision alone.
    OvalisHandler::LogDebug = false;
    if (OvalisHandler* client = OvalisHandler::Instance()) client->Initialize(config);
    startRoutine(reportInitLater());
}

Routine CrossPromoManager::reportInitLater() {
    // Readiness is tested once, after the wait; a client that becomes ready later sends no event
    // from here.
    co_await WaitSeconds(3.0);
    OvalisHandler* client = OvalisHandler::Instance();
    if (client && client->IsReady()) platform::analytics().logEvent("Ovalis_init", {{"game", appBundleId}});
}

// Polls until the client is ready, then latches the flag, after which the first line makes the
// call nearly free.
void CrossPromoManager::onFixedUpdate() {
    if (OvalisInitialized) return;
    OvalisHandler* client = OvalisHandler::Instance();
    if (client && client->IsReady()) OvalisInitialized = true;
}

void CrossPromoManager::logDecision(const std::string& message) const {
    if (LogDebug) log::info("cross promotion: {}", message);
}

bool CrossPromoManager::CanShowMainCross(const std::string& adId, int maxDisplayCount, bool repeat) {
    OvalisHandler* client = OvalisHandler::Instance();
    if (!client || !client->IsReady() || client->AdList().empty()) return false;
    auto& s = platform::store();
    const int64_t now = NowTicks();
    if (repeat) {
        const auto start = ReadTime(s.getString(kStartOfNewDayKey + adId, StoreTime(now))).value_or(now);
        if (now > start + kTicksPerDay) {
            s.setInt(kDisplayCountKey + adId, 0);
            s.setString(kStartOfNewDayKey + adId, StoreTime(now));
            logDecision("'" + adId + "' starts a new day");
        }
    }
    const int count = s.getInt(kDisplayCountKey + adId, 0);
    if (count >= maxDisplayCount) {
        logDecision("'" + adId + "' has been shown " + std::to_string(count) + " of " +
                    std::to_string(maxDisplayCount) + " times");
        return false;
    }
    const int64_t oneMinuteAgo = now - kTicksPerMinute;
    const auto next =
        ReadTime(s.getString(kTimeForNextCrossKey + adId, StoreTime(oneMinuteAgo))).value_or(oneMinuteAgo);
    const bool due = now >= next;
    if (!due) logDecision("'" + adId + "' waits for its delay");
    return due;
}

// Decodes a shipped picture on first request and answers from decodedHardCached_ afterwards.
AdTexture CrossPromoManager::hardCachedTexture(const std::string& adId) {
    for (const auto& [id, tex] : decodedHardCached_)
        if (id == adId) return tex;
    AdTexture tex;
    for (const auto& p : hardCachedAds) {
        if (p.adId != adId || p.adTexture.empty()) continue;
        std::string error;
        tex = TextureWidget::decodeFile(Assets::file(p.adTexture, ".png"), error);
        if (!tex) log::error("cross promotion: the shipped picture of '{}': {}", adId, error);
        break;
    }
    // An empty result is remembered too, so a missing or broken picture is read and logged once
    // and not on each lookup.
    decodedHardCached_.emplace_back(adId, tex);
    return tex;
}

CrossObject CrossPromoManager::makeCrossObject(const AdMedia& media) {
    CrossObject o;
    o.adId = media.GetAdId();
    o.name = media.GetAppName();
    o.link = media.GetLink();
    o.adDelay = media.GetAdDelay();
    // A picture held by the client goes before the shipped one. With neither, the texture stays
    // empty, so callers have to cope with that.
    o.texture = media.GetTexture() ? media.GetTexture() : hardCachedTexture(o.adId);
    // Our pictures are drawn clamped at their edges: nothing more to set.
    return o;
}

std::optional<CrossObject> CrossPromoManager::GetCrossObject(const std::string& type) {
    // Cleared before the early returns, so that when nothing is found a click cannot open the link
    // of an earlier promotion: MainCrossClicked then passes an empty link, which OpenLink refuses.
    mainCrossLink.clear();
    mainCrossAdId.clear();
    OvalisHandler* client = OvalisHandler::Instance();
    if (!client || !client->IsReady() || client->AdList().empty()) return std::nullopt;
    std::optional<CrossObject> found;
    for (const auto& media : client->AdList()) {
        if (media.GetLocation() != type || media.GetAdType() != "image") continue;
        // With two candidates A and B, both due, the result is B; when B has used up its displays,
        // it is A.
        if (!CanShowMainCross(media.GetAdId(), media.GetAdDisplayCount(), media.GetAdRepeatEachDay())) continue;
        // The last one that may be shown wins.
        found = makeCrossObject(media);
        mainCrossLink = found->link;
        mainCrossAdId = found->adId;
    }
    if (found) logDecision("'" + found->adId + "' is the " + type + " promotion");
    return found;
}

// Records one display: the count goes up and the next showing is put off by adDelay minutes, so a
// delay of 30 stores now plus 30 minutes. The store is written whether or not the client is ready;
// the analytics event depends on it.
void CrossPromoManager::countDisplay(const std::string& adId, int adDelay) {
    auto& s = platform::store();
    const int64_t now = NowTicks();
    const int count = s.getInt(kDisplayCountKey + adId, 0);
    // The day is counted from its first display, not from the reset in CanShowMainCross, which
    // leaves the count at 0 and so brings the next display here.
    if (count == 0) s.setString(kStartOfNewDayKey + adId, StoreTime(now));
    s.setInt(kDisplayCountKey + adId, count + 1);
    // The cast comes before the multiplication so that the product is worked out in 64 bits.
    s.setString(kTimeForNextCrossKey + adId, StoreTime(now + static_cast<int64_t>(adDelay) * kTicksPerMinute));
    OvalisHandler* client = OvalisHandler::Instance();
    if (client && client->IsReady())
        platform::analytics().logEvent("display_cross", {{"game", appBundleId}, {"adId", adId}});
}

// Call it once per showing, since each call uses up one display and restarts the delay. Reading
// texture directly counts nothing.
AdTexture CrossObject::GetTextureAndIncreaseDisplayCount() {
    CrossPromoManager::countDisplay(adId, adDelay);
    return texture;
}

// Returns the matching tiles in list order without asking CanShowMainCross, and leaves the
// remembered main link alone.
std::vector<CrossObject> CrossPromoManager::GetExitCrossObjects() {
    std::vector<CrossObject> out;
    OvalisHandler* client = OvalisHandler::Instance();
    if (!client || !client->IsReady() || client->AdList().empty()) return out;
    for (const auto& media : client->AdList()) {
        if (media.GetLocation() != "exit" || media.GetAdType() != "image") continue;
        CrossObject o = makeCrossObject(media);
        o.adId.clear();  // exit tiles are not rationed: showing one counts nothing
        out.push_back(std::move(o));
    }
    return out;
}

std::optional<CrossObject> CrossPromoManager::GetIconCrossObject() {
    OvalisHandler* client = OvalisHandler::Instance();
    if (!client || !client->IsReady()) return std::nullopt;
    std::optional<CrossObject> found;
    // The last icon in the list wins, whatever its ad type, and no cap or delay applies.
    for (const auto& media : client->AdList())
        if (media.GetLocation() == "icon") found = makeCrossObject(media);
    return found;
}

// Acts on the link left by the latest GetCrossObject call, so a lookup made between showing a
// promotion and the click changes what opens.
void CrossPromoManager::MainCrossClicked() {
    OpenLink(mainCrossLink);
    OvalisHandler* client = OvalisHandler::Instance();
    if (client && client->IsReady()) platform::analytics().logEvent("cross_clicked", {{"adId", mainCrossAdId}});
}

// An absent client and an empty value look the same to the caller: both give nothing.
std::optional<std::string> CrossPromoManager::GetRemoteValue(const std::string& key) const {
    OvalisHandler* client = OvalisHandler::Instance();
    std::string v = client ? client->GetRemoteValue(key) : std::string();
    if (v.empty()) return std::nullopt;
    return v;
}

// Upper and lower case are alike, so "True" and "TRUE" are true; "1", "yes" and a missing value
// are false.
bool CrossPromoManager::GetRemoteValueBool(const std::string& key) const {
    auto v = GetRemoteValue(key);
    if (!v) return false;
    std::string s = *v;
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "true";
}

// The order gives the games their numbers, and there must be at least kFallbackGames entries,
// because FallbackStorePage checks its index against that constant and not against the list's
// size.
const std::vector<std::string>& CrossPromoManager::FallbackPackages() {
    static const std::vector<std::string> packages = {
        "com.dravio.martikacisi", "com.dravio.kumkalesi", "com.dravio.gecefeneri", "com.dravio.kopruustasi",
        "com.dravio.bulutavcisi", "com.dravio.tasbahce",  "com.dravio.ruzgargulu"};
    return packages;
}

// Index 2 gives kStorePage followed by com.dravio.kumkalesi. Outside 1 to kFallbackGames the
// result is empty, which OpenLink logs and refuses.
std::string CrossPromoManager::FallbackStorePage(int index) {
    if (index < 1 || index > kFallbackGames) return {};
    return kStorePage + FallbackPackages()[static_cast<size_t>(index - 1)];
}

void CrossPromoManager::OpenFallbackGame(int index) { OpenLink(FallbackStorePage(index)); }

bool CrossPromoManager::OpenLink(const std::string& link) {
    if (link.empty()) {
        log::error("cross promotion: no link to open");
        return false;
    }
    if (!OvalisHandler::IsAllowedLink(link)) {
        log::error("cross promotion: refused to open a link: {}",
                   platform::describeVerdict(platform::checkLink(link, platform::LinkSource::Network)));
        return false;
    }
    return linkOpener ? linkOpener(link) : platform::openLink(link, platform::LinkSource::Network);
}

}  // namespace dravio
