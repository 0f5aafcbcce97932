// The music as a player hears it across runs: seven in-run tracks that are not the same piece
// twice, each with a steady beat at its own tempo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "clip_measure.hpp"
#include "game/audio/synth/sound_bank.hpp"

namespace dravio::test {

namespace {
struct TrackFeatures {
    double beat;                  // s
    std::vector<double> profile;  // dB per band
};

TrackFeatures features(const std::string& path) {
    PcmClip clip;
    EXPECT_TRUE(SoundBank::synthesize(path, clip));
    std::vector<float> mid(clip.samples.size() / 2);
    for (size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5f * (clip.samples[2 * i] + clip.samples[2 * i + 1]);
    return {beatPeriod(mid, clip.sampleRate), bandProfile(mid, clip.sampleRate)};
}
}  // namespace

TEST(InRunMusic, SevenTracksThatDifferFromEachOther) {
    std::vector<TrackFeatures> t;
    for (int i = 1; i <= 7; ++i) t.push_back(features("music/" + std::to_string(i)));
    for (size_t a = 0; a < t.size(); ++a) {
        for (size_t b = a + 1; b < t.size(); ++b) {
            double tempoGap = std::fabs(t[a].beat - t[b].beat) / std::max(t[a].beat, t[b].beat);
            double spectra = correlation(t[a].profile, t[b].profile);
            std::printf("music/%zu vs music/%zu: beat %.3f s / %.3f s, spectra %.4f\n", a + 1, b + 1, t[a].beat,
                        t[b].beat, spectra);
            EXPECT_TRUE(tempoGap > 0.03 || spectra < 0.97)
                << "music/" << a + 1 << " and music/" << b + 1 << " sound alike";
        }
    }
}

}  // namespace dravio::test
