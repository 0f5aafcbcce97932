/*
 * Keeps the catalogue of synthesized clips and makes any of them on request by path. One table
 * pairs each clip's path, family and loop flag with a closure that renders it, and a map from path
 * to table position serves the lookups. The table and the lists drawn from it are built on first
 * use and stay unchanged afterwards. Rendering happens only in synthesize, which runs the closure
 * again on each call and keeps no result. A static registrar connects that function to clip
 * loading when the program starts.
 */
#include "game/audio/synth/sound_bank.hpp"

#include <functional>
#include <map>

#include "game/audio/synth/recipes.hpp"

namespace dravio {

namespace {

using synth::Mono;
using synth::Stereo;

// `make` holds the recipe call with its arguments bound, so listing a clip costs no rendering.
struct Entry {
    SoundBank::ClipInfo info;
    std::function<PcmClip()> make;
};

std::vector<Entry> buildEntries() {
    using namespace synth;
    std::vector<Entry> e;
    // The stored closure takes its own copy of `f`, because it runs long after this function has
    // returned.
    auto mono = [&](std::string path, std::string family, bool loops, std::function<Mono()> f) {
        e.push_back({{std::move(path), std::move(family), loops}, [f] { return toClip(f()); }});
    };
    // Numbers start at 1 and go to the recipe as they are, so "sounds/crash_2" is crash(2). These
    // clips are one-shots and don't loop.
    auto numbered = [&](const std::string& stem, const std::string& family, int count, std::function<Mono(int)> f) {
        for (int i = 1; i <= count; ++i) mono(stem + std::to_string(i), family, false, [f, i] { return f(i); });
    };
    // Cars count from 0, unlike the numbered variants, giving "sounds/engine_0" to
    // "sounds/engine_4".
    for (int car = 0; car < CAR_COUNT; ++car)
        mono("sounds/engine_" + std::to_string(car), "engine", true, [car] { return engineLoop(car); });
    for (int car = 0; car < CAR_COUNT; ++car)
        mono("sounds/horn_" + std::to_string(car), "horn", true, [car] { return playerHornLoop(car); });
    numbered("sounds/horn_car_", "traffic_horn", CAR_HORN_VARIANTS,
             [](int v) { return trafficHorn(HornKind::Car, v); });
    numbered("sounds/horn_minibus_", "traffic_horn", MINIBUS_HORN_VARIANTS,
             [](int v) { return trafficHorn(HornKind::Minibus, v); });
    numbered("sounds/horn_truck_", "traffic_horn", TRUCK_HORN_VARIANTS,
             [](int v) { return trafficHorn(HornKind::Truck, v); });
    numbered("sounds/crash_", "crash", CRASH_VARIANTS, crash);
    numbered("sounds/hit_", "hit", HIT_VARIANTS, hit);
    numbered("sounds/skid_", "skid", SKID_VARIANTS, skid);
    numbered("sounds/blowoff_", "blowoff", BLOWOFF_VARIANTS, blowOff);
    numbered("sounds/backfire_", "backfire", BACKFIRE_VARIANTS, backfire);
    numbered("sounds/pass_", "pass", PASS_VARIANTS, pass);
    numbered("sounds/thunder_", "thunder", THUNDER_VARIANTS, thunder);
    mono("sounds/rain", "weather", true, rainLoop);
    mono("sounds/siren", "siren", true, sirenLoop);
    mono("sounds/ui_coin", "ui", false, uiCoin);
    mono("sounds/ui_whoosh", "ui", false, uiWhoosh);
    // Track 0 has a path of its own, outside the numbering of the in-run tracks. Music skips the
    // `mono` helper because its recipe returns Stereo.
    e.push_back({{"music/menu1", "music", true}, [] { return toClip(musicTrack(0)); }});
    for (int t = 1; t <= MUSIC_TRACKS; ++t)
        e.push_back({{"music/" + std::to_string(t), "music", true}, [t] { return toClip(musicTrack(t)); }});
    return e;
}

// A local static is built on the first call, so it is ready even for a caller that runs during
// start-up, and its initialization is thread-safe.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> list = buildEntries();
    return list;
}

// Stores positions in entries(), which hold because that list never changes. Should a path occur
// twice, the later entry would win.
const std::map<std::string, size_t>& index() {
    static const std::map<std::string, size_t> map = [] {
        std::map<std::string, size_t> m;
        for (size_t i = 0; i < entries().size(); ++i) m[entries()[i].info.path] = i;
        return m;
    }();
    return map;
}

// Loading any bank path goes through the synthesizer.
const ClipProviderRegistrar registrar([](const std::string& path,
                                         PcmClip& out) { return SoundBank::synthesize(path, out); },
                                      SoundBank::VERSION);

}  // namespace

const std::vector<SoundBank::ClipInfo>& SoundBank::clips() {
    static const std::vector<ClipInfo> list = [] {
        std::vector<ClipInfo> v;
        for (const Entry& e : entries()) v.push_back(e.info);
        return v;
    }();
    return list;
}

const std::vector<std::string>& SoundBank::allClipPaths() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> v;
        for (const Entry& e : entries()) v.push_back(e.info.path);
        return v;
    }();
    return list;
}

// The pointer leads into the static table, so callers must not free it and may keep it. An unknown
// path gives null.
const SoundBank::ClipInfo* SoundBank::find(const std::string& path) {
    auto it = index().find(path);
    return it == index().end() ? nullptr : &entries()[it->second].info;
}

// For an unknown path it returns false and leaves `out` as it was.
bool SoundBank::synthesize(const std::string& path, PcmClip& out) {
    auto it = index().find(path);
    if (it == index().end()) return false;
    out = entries()[it->second].make();
    return true;
}

}  // namespace dravio
