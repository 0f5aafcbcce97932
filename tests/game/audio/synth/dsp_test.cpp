// The synthesizer's building blocks: the parts whose faults would be hard to hear in a finished
// clip but spoil all of them (a filter at the wrong frequency, an oscillator off pitch, a loop
// closer that leaves a seam, a generator that follows the game's seed).
#include <gtest/gtest.h>

#include <cmath>

#include "../../../param_names.hpp"
#include "clip_measure.hpp"
#include "engine/core/random.hpp"
#include "game/audio/synth/biquad.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/envelope.hpp"
#include "game/audio/synth/mixing.hpp"
#include "game/audio/synth/music_theory.hpp"
#include "game/audio/synth/oscillator.hpp"
#include "game/audio/synth/partials.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {
Mono sine(float hz, size_t n) {
    Mono m(n);
    for (size_t i = 0; i < n; ++i) m[i] = std::sin(TWO_PI * hz * float(i) / SAMPLE_RATE);
    return m;
}

float gainThrough(Biquad f, float hz) {
    Mono in = sine(hz, SAMPLE_RATE / 2);
    Mono out(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = f.process(in[i]);
    Mono settled(out.begin() + long(out.size() / 2), out.end());
    Mono ref(in.begin() + long(in.size() / 2), in.end());
    return rmsOf(settled) / rmsOf(ref);
}
}  // namespace

TEST(SynthRng, RepeatsItsOwnSequenceWhateverTheGameSeed) {
    Random::seed(1);
    SynthRng a(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(a.nextU32());
    Random::seed(999);
    (void)Random::value();
    SynthRng b(42);
    for (uint32_t v : first) EXPECT_EQ(b.nextU32(), v);
    SynthRng c(43);
    EXPECT_NE(c.nextU32(), first[0]);

    SynthRng u(7);
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) {
        float v = u.uniform();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
    EXPECT_EQ(SynthRng(1).rangeInt(5, 5), 5);
}

struct FilterCase {
    FilterType type;
    float cutoff, q;
    float passHz, passMin;  // a tone it lets through, and at least this much of it
    float stopHz, stopMax;  // a tone it holds back, to at most this much
};
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << "type " << static_cast<int>(c.type) << " cutoff " << c.cutoff;
}

class FilterResponse : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterResponse, PassesAndStopsTheRightTones) {
    const FilterCase& c = GetParam();
    Biquad f(c.type, c.cutoff, c.q);
    EXPECT_GT(gainThrough(f, c.passHz), c.passMin);
    EXPECT_LT(gainThrough(f, c.stopHz), c.stopMax);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FilterResponse,
    ::testing::Values(FilterCase{FilterType::LowPass, 1000.0f, 0.707f, 100.0f, 0.95f, 8000.0f, 0.03f},
                      FilterCase{FilterType::HighPass, 1000.0f, 0.707f, 8000.0f, 0.95f, 100.0f, 0.03f},
                      FilterCase{FilterType::BandPass, 2000.0f, 4.0f, 2000.0f, 0.9f, 500.0f, 0.1f},
                      FilterCase{FilterType::Notch, 1000.0f, 2.0f, 4000.0f, 0.9f, 1000.0f, 0.05f}),
    test::PrintedName());

TEST(SineTurns, MatchesTheLibrarySineOverManyTurns) {
    float worst = 0.0f;
    for (int i = -200000; i <= 200000; ++i) {
        float turns = float(i) * 0.0001237f;  // about -25 .. 25 turns, off any grid
        worst = std::max(worst, std::fabs(sineTurns(turns) - float(std::sin(2.0 * M_PI * double(turns)))));
    }
    EXPECT_LT(worst, 1e-5f);
}

class OscillatorPitch : public ::testing::TestWithParam<Wave> {};

TEST_P(OscillatorPitch, PlaysTheAskedFrequencyWithoutOffset) {
    Oscillator o(GetParam(), 220.0f, 0.0f);
    std::vector<float> x(SAMPLE_RATE);
    for (float& v : x) v = o.next();
    EXPECT_NEAR(dravio::test::fundamentalHz(x, SAMPLE_RATE, 100.0, 500.0), 220.0, 2.0);
    double mean = 0.0;
    for (float v : x) mean += v;
    EXPECT_NEAR(mean / double(x.size()), 0.0, 0.02);
    EXPECT_LT(dravio::test::peakOf(x), 1.3f);
}

const char* const kWaveNames[] = {"Sine", "Saw", "Square", "Triangle"};
INSTANTIATE_TEST_SUITE_P(Waves, OscillatorPitch, ::testing::Values(Wave::Sine, Wave::Saw, Wave::Square, Wave::Triangle),
                         [](const auto& info) { return std::string(kWaveNames[info.index]); });

TEST(Oscillator, BrightWavesStayBandLimited) {
    // A 3.5 kHz saw has harmonics at multiples of 3.5 kHz only; a naive one folds many back in
    // between. Measure what lands away from the harmonics.
    Oscillator o(Wave::Saw, 3445.3125f, 0.0f);  // exactly 320 bins of a 4096-point spectrum
    std::vector<float> x(SAMPLE_RATE);
    for (float& v : x) v = o.next();
    std::vector<double> s = dravio::test::powerSpectrum(x, 4096);
    double onHarmonics = 0.0, between = 0.0;
    for (size_t k = 0; k < s.size(); ++k) {
        size_t d = k % 320;
        (d <= 3 || d >= 317 ? onHarmonics : between) += s[k];
    }
    EXPECT_LT(between / onHarmonics, 0.01);
}

TEST(Adsr, StartsSilentRisesHoldsAndEndsSilent) {
    Adsr e{0.01f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(e.at(0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(e.at(0.01f, 1.0f), 1.0f, 1e-3f);
    EXPECT_NEAR(e.at(0.5f, 1.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(e.at(1.0f, 1.0f), 0.5f, 1e-4f);
    EXPECT_LT(e.at(1.19f, 1.0f), 0.01f);
    EXPECT_FLOAT_EQ(e.at(1.2f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.length(1.0f), 1.2f);
    // Released before the attack ends: falls from where it got to, no jump.
    EXPECT_NEAR(e.at(0.0051f, 0.005f), e.at(0.005f, 0.005f), 0.01f);
    // Zero attack and release are widened so nothing clicks.
    Adsr hard{0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_LT(hard.at(1.0f / SAMPLE_RATE, 1.0f), 0.05f);
}

TEST(Loops, CrossfadeClosesANoiseLoopWithoutASeam) {
    SynthRng rng(3);
    Mono m(50000);
    Biquad lp(FilterType::LowPass, 800.0f, 0.7f);
    for (float& x : m) x = lp.process(rng.bipolar());
    crossfadeLoop(m, 44100, 5000);
    ASSERT_EQ(m.size(), 44100u);
    dravio::test::Seam s = dravio::test::loopSeam(m);
    EXPECT_LE(s.jump, 1.1f * s.largestStep);
}

TEST(Loops, SeamMeasureFlagsALoopCutMidCycle) {
    Mono whole = sine(100.0f, 44100);      // exactly 100 cycles
    Mono cut = sine(100.0f, 44100 + 110);  // a quarter cycle too long
    dravio::test::Seam good = dravio::test::loopSeam(whole);
    dravio::test::Seam bad = dravio::test::loopSeam(cut);
    EXPECT_LE(good.jump, 1.1f * good.largestStep);
    EXPECT_GT(bad.jump, 10.0f * bad.largestStep);
}

TEST(Loops, FoldTailPutsTheRingingEndOntoTheStart) {
    Mono m(15, 0.0f);
    m[9] = 1.0f;   // last sample of a 10-sample loop
    m[10] = 0.5f;  // rings on past the end...
    m[14] = 0.25f;
    foldTail(m, 10);
    ASSERT_EQ(m.size(), 10u);
    EXPECT_FLOAT_EQ(m[0], 0.5f);  // ...and is heard at the start of the next pass
    EXPECT_FLOAT_EQ(m[4], 0.25f);
    EXPECT_FLOAT_EQ(m[9], 1.0f);
}

TEST(Loops, PartialsAtLoopFrequenciesRepeatExactly) {
    Mono m(4410, 0.0f);
    double f = loopFrequency(1234.0, m.size());
    EXPECT_NEAR(f, 1230.0, 10.0);
    addPartials(m, {{f, 0.5f, 0.3f}, {loopFrequency(77.0, m.size()), 0.5f, 1.0f}});
    // The sample after the last is the first again.
    Mono longer(m.size() + 1, 0.0f);
    addPartials(longer, {{f, 0.5f, 0.3f}, {loopFrequency(77.0, m.size()), 0.5f, 1.0f}});
    EXPECT_NEAR(longer.back(), m.front(), 1e-4f);
}

TEST(Mixing, NormaliseSetsThePeakAndLeavesSilenceAlone) {
    Mono m = {0.1f, -0.4f, 0.2f};
    normalizePeak(m, 0.8f);
    EXPECT_FLOAT_EQ(m[1], -0.8f);
    EXPECT_FLOAT_EQ(m[0], 0.2f);
    Mono quiet(4, 0.0f);
    normalizePeak(quiet);
    for (float x : quiet) EXPECT_EQ(x, 0.0f);

    Stereo s(2);
    mixInto(s, Mono{1.0f, 1.0f}, 1, 1.0f, -1.0f);  // hard left, starting one sample in
    EXPECT_FLOAT_EQ(s.l[0], 0.0f);
    EXPECT_GT(s.l[1], 1.0f);
    EXPECT_NEAR(s.r[1], 0.0f, 1e-6f);
}

TEST(MusicTheory, ScaleStepsAndChords) {
    Key aMinor{57, Mode::Minor};
    EXPECT_EQ(aMinor.note(0), 57);
    EXPECT_EQ(aMinor.note(2), 60);  // C
    EXPECT_EQ(aMinor.note(7), 69);
    EXPECT_EQ(aMinor.note(-1), 55);  // G below
    EXPECT_EQ(aMinor.nearestStep(61), 2);
    EXPECT_TRUE(isChordTone(4, 0, false));
    EXPECT_FALSE(isChordTone(3, 0, false));
    EXPECT_TRUE(isChordTone(6, 0, true));

    Key cMajor{60, Mode::Major};
    std::vector<int> c = voiceChord(cMajor, 0, false, 60, {});
    ASSERT_EQ(c.size(), 3u);
    std::vector<int> classes;
    for (int n : c) classes.push_back(n % 12);
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<int>{0, 4, 7}));
    // C to F moves by voice leading: no voice jumps more than a fourth.
    std::vector<int> f = voiceChord(cMajor, 3, false, 60, c);
    for (size_t i = 0; i < f.size(); ++i) EXPECT_LE(std::abs(f[i] - c[i]), 5) << i;
}

}  // namespace dravio::synth
