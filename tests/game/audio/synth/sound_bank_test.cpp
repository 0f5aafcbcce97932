// The sound bank as the audio module sees it: every clip it lists can be made, is well formed,
// audible, never clipped, identical every time it is made, and loops close without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <thread>

#include "../../../param_names.hpp"
#include "clip_measure.hpp"
#include "engine/audio/pcm_clip.hpp"
#include "game/audio/synth/sound_bank.hpp"

namespace dravio::test {

namespace {

// The names the scenes' sound data uses.
std::vector<std::string> namesScenesUse() {
    std::vector<std::string> v;
    for (int i = 0; i < 5; ++i) {
        v.push_back("sounds/engine_" + std::to_string(i));
        v.push_back("sounds/horn_" + std::to_string(i));
    }
    for (int i = 1; i <= 3; ++i) v.push_back("sounds/skid_" + std::to_string(i));
    for (const char* stem :
         {"horn_car_", "horn_minibus_", "horn_truck_", "crash_", "hit_", "blowoff_", "backfire_", "pass_", "thunder_"})
        v.push_back(std::string("sounds/") + stem + "1");
    for (const char* p :
         {"sounds/crash_2", "sounds/rain", "sounds/siren", "sounds/ui_coin", "sounds/ui_whoosh", "music/menu1"})
        v.push_back(p);
    for (int t = 1; t <= 7; ++t) v.push_back("music/" + std::to_string(t));
    return v;
}

}  // namespace

TEST(SoundBank, ListsEveryNameTheScenesUseOnce) {
    const auto& paths = SoundBank::allClipPaths();
    std::set<std::string> unique(paths.begin(), paths.end());
    EXPECT_EQ(unique.size(), paths.size()) << "a path is listed twice";
    for (const std::string& p : namesScenesUse()) EXPECT_TRUE(unique.count(p)) << p;
    for (const std::string& p : paths) {
        const SoundBank::ClipInfo* info = SoundBank::find(p);
        ASSERT_NE(info, nullptr) << p;
        EXPECT_EQ(info->path, p);
    }
}

TEST(SoundBank, UnknownPathIsRefusedAndLeavesTheClipAlone) {
    PcmClip clip;
    clip.samples = {0.25f};
    for (const char* p : {"", "sounds/engine_5", "sounds/crash_0", "music/8", "music/0", "sounds/../music/1",
                          "SOUNDS/RAIN", "sounds/rain "}) {
        EXPECT_FALSE(SoundBank::synthesize(p, clip)) << p;
        EXPECT_EQ(SoundBank::find(p), nullptr) << p;
    }
    ASSERT_EQ(clip.samples.size(), 1u);
    EXPECT_EQ(clip.samples[0], 0.25f);
}

TEST(SoundBank, IsRegisteredAsAClipProvider) {
    bool found = false;
    for (const ClipProviderEntry& e : clipProviders()) {
        PcmClip clip;
        if (e.provider("sounds/ui_coin", clip)) {
            found = true;
            EXPECT_EQ(e.version, SoundBank::VERSION);
            EXPECT_FALSE(clip.samples.empty());
        }
    }
    EXPECT_TRUE(found);
}

// The audio module makes clips on several worker threads at once: each must come out exactly
// as it does alone.
TEST(SoundBank, ClipsMadeInParallelMatchClipsMadeAlone) {
    const std::vector<std::string> paths = {"sounds/engine_0", "sounds/horn_2",     "sounds/hit_1",
                                            "sounds/ui_coin",  "sounds/backfire_3", "sounds/pass_2"};
    std::vector<PcmClip> alone(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) ASSERT_TRUE(SoundBank::synthesize(paths[i], alone[i]));
    std::vector<PcmClip> together(paths.size() * 2);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < together.size(); ++i)
        threads.emplace_back([&, i] { SoundBank::synthesize(paths[i % paths.size()], together[i]); });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < together.size(); ++i)
        EXPECT_EQ(together[i].samples, alone[i % paths.size()].samples) << paths[i % paths.size()];
}

// ---- every clip ----

class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsWellFormedAudibleUnclippedAndRepeatable) {
    const std::string& path = GetParam();
    const SoundBank::ClipInfo* info = SoundBank::find(path);
    ASSERT_NE(info, nullptr);
    PcmClip clip;
    ASSERT_TRUE(SoundBank::synthesize(path, clip));

    const bool music = info->family == "music";
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_EQ(clip.channels, music ? 2 : 1);
    ASSERT_FALSE(clip.samples.empty());
    ASSERT_EQ(clip.samples.size() % size_t(clip.channels), 0u);
    for (float s : clip.samples) ASSERT_TRUE(std::isfinite(s));
    if (music)
        EXPECT_GE(clip.seconds(), 30.0);
    else
        EXPECT_GE(clip.seconds(), 0.2);

    for (int ch = 0; ch < clip.channels; ++ch) {
        std::vector<float> x = channel(clip, ch);
        EXPECT_LT(peakOf(x), 1.0f) << "channel " << ch;
        // Audible: well above noise at full volume (about -32 dBFS RMS over the whole clip).
        EXPECT_GT(rmsOf(x), 0.025f) << "channel " << ch;
        if (info->loops) {
            Seam s = loopSeam(x);
            EXPECT_LE(s.jump, 1.1f * s.largestStep + 1e-4f) << "click at the loop point, channel " << ch;
        } else {
            // A one-shot dies away instead of being cut off.
            EXPECT_LT(std::fabs(x.back()), 0.01f) << "channel " << ch;
        }
    }

    PcmClip again;
    ASSERT_TRUE(SoundBank::synthesize(path, again));
    ASSERT_EQ(again.samples.size(), clip.samples.size());
    EXPECT_EQ(std::memcmp(again.samples.data(), clip.samples.data(), clip.samples.size() * sizeof(float)), 0)
        << "not deterministic";
}

INSTANTIATE_TEST_SUITE_P(Bank, EveryClip, ::testing::ValuesIn(SoundBank::allClipPaths()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string n = p.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// ---- engine loops ----

class EngineLoop : public ::testing::TestWithParam<int> {};

// The game pitches the engine up to about 2.5x; anything above 22050 / 2.5 Hz would fold back
// as a whistle, so there must be next to nothing there.
TEST_P(EngineLoop, StaysCleanWhenPitchedUp) {
    PcmClip clip;
    ASSERT_TRUE(SoundBank::synthesize("sounds/engine_" + std::to_string(GetParam()), clip));
    std::vector<double> spectrum = powerSpectrum(clip.samples, 4096);
    EXPECT_LT(shareAbove(spectrum, 22050.0 / 2.5, clip.sampleRate), 1e-4);
    // And it is an engine, not a hiss: most power below 1.5 kHz.
    EXPECT_LT(shareAbove(spectrum, 1500.0, clip.sampleRate), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Cars, EngineLoop, ::testing::Range(0, 5), PrintedName());

// Each car has its own engine: its firing note sets it apart from every other car's.
TEST(EngineLoops, EveryCarHasItsOwnNote) {
    std::vector<double> hz;
    for (int car = 0; car < 5; ++car) {
        PcmClip clip;
        ASSERT_TRUE(SoundBank::synthesize("sounds/engine_" + std::to_string(car), clip));
        hz.push_back(fundamentalHz(clip.samples, clip.sampleRate, 30.0, 150.0));
        EXPECT_GT(hz.back(), 0.0) << "no steady note in engine " << car;
    }
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_GT(std::fabs(hz[a] - hz[b]) / std::max(hz[a], hz[b]), 0.05) << a << " vs " << b << ": " << hz[a];
}

}  // namespace dravio::test
