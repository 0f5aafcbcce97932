// Turbo blow-offs and exhaust backfires.
//
// A blow-off valve dumps pressurised air: a hiss whose colour falls as the pressure drops, and
// on a fluttering valve a chatter as it slams open and shut. A backfire is fuel going off in the
// exhaust: a hard crack with a short low boom behind it; on the overrun it crackles several
// times.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/biquad.hpp"
#include "game/audio/synth/distortion.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/envelope.hpp"
#include "game/audio/synth/oscillator.hpp"
#include "game/audio/synth/recipes.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {

struct BlowOffDesign {
    float length;     // s
    float startHz;    // hiss colour at the start, Hz
    float endHz;      // and at the end, Hz
    float decay;      // s, fall to -60 dB
    float flutter;    // chatter depth 0..1
    float flutterHz;  // chatter rate at the start, Hz (slows as it dies)
    float whistle;    // level of a falling whistle
};

const BlowOffDesign BLOWOFFS[BLOWOFF_VARIANTS] = {
    {0.7f, 4200.0f, 1300.0f, 0.55f, 0.0f, 0.0f, 0.25f},  // clean "pssh"
    {0.8f, 2600.0f, 900.0f, 0.65f, 0.8f, 26.0f, 0.0f},   // fluttering chatter
};

}  // namespace

Mono blowOff(int variant) {
    const BlowOffDesign& b = BLOWOFFS[std::clamp(variant - 1, 0, BLOWOFF_VARIANTS - 1)];
    SynthRng rng(seedFromName("blowoff") + uint64_t(variant) * 211u);
    size_t len = size_t(secondsToSamples(b.length));
    Mono out(len, 0.0f);
    WhiteNoise noise(rng.nextU32());
    SweepFilter band;
    Biquad hp(FilterType::HighPass, 500.0f, 0.7f);
    double flutterPhase = 0.0, whistlePhase = 0.0;
    for (size_t n = 0; n < len; ++n) {
        float t = float(n) / SAMPLE_RATE;
        float fall = std::exp(-t / (b.length * 0.35f));
        float hz = b.endHz + (b.startHz - b.endHz) * fall;
        band.set(hz, 0.55f);
        band.lowPass(noise.next());
        float x = band.bandPass() * 2.0f + hp.process(noise.next()) * 0.15f;
        if (b.flutter > 0.0f) {
            flutterPhase += b.flutterHz * (0.5f + 0.5f * fall) / SAMPLE_RATE;
            float f = 0.5f + 0.5f * std::cos(TWO_PI * float(flutterPhase));
            x *= 1.0f - b.flutter * (1.0f - f * f * f);
        }
        if (b.whistle > 0.0f) {
            whistlePhase += hz * 0.9f / SAMPLE_RATE;
            x += b.whistle * std::sin(TWO_PI * float(whistlePhase)) * fall;
        }
        out[n] = x * decayEnv(t, 0.006f, b.decay);
    }
    fadeEdges(out, 0.0f, 0.05f);
    normalizePeak(out, PEAK_CEILING);
    return out;
}

namespace {

struct BackfireDesign {
    float length;   // s
    int pops;       // bangs in the series
    float spacing;  // s, mean gap between bangs
    float boomHz;   // low boom pitch, Hz
    float crackHz;  // crack colour, Hz
    float drive;
};

const BackfireDesign BACKFIRES[BACKFIRE_VARIANTS] = {
    {0.55f, 1, 0.0f, 75.0f, 1600.0f, 3.0f},   // one solid bang
    {0.65f, 2, 0.12f, 68.0f, 1300.0f, 3.5f},  // bang-bang
    {0.9f, 5, 0.1f, 90.0f, 2100.0f, 2.5f},    // overrun crackle
};

void addPop(Mono& out, SynthRng& rng, float at, float level, const BackfireDesign& b) {
    long start = secondsToSamples(at);
    size_t len = size_t(secondsToSamples(0.3f));
    Biquad crack(FilterType::BandPass, b.crackHz * rng.range(0.8f, 1.25f), 0.9f);
    double phase = 0.0;
    for (size_t i = 0; i < len && size_t(start) + i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float hz = b.boomHz * (1.0f + 1.5f * std::exp(-t / 0.01f));
        phase += hz / SAMPLE_RATE;
        float boom = std::sin(TWO_PI * float(phase)) * decayEnv(t, 0.0008f, 0.14f);
        float c = crack.process(rng.bipolar()) * decayEnv(t, 0.0003f, 0.035f) * 3.0f;
        float spike = t < 0.002f ? rng.bipolar() * (1.0f - t / 0.002f) : 0.0f;
        out[size_t(start) + i] += level * softClip((boom + c + spike) * b.drive, 1.0f);
    }
}

}  // namespace

Mono backfire(int variant) {
    const BackfireDesign& b = BACKFIRES[std::clamp(variant - 1, 0, BACKFIRE_VARIANTS - 1)];
    SynthRng rng(seedFromName("backfire") + uint64_t(variant) * 157u);
    Mono out(size_t(secondsToSamples(b.length)), 0.0f);
    float at = 0.004f;
    for (int p = 0; p < b.pops; ++p) {
        float level = p == 0 ? 1.0f : rng.range(0.35f, 0.85f);
        addPop(out, rng, at, level, b);
        at += b.spacing * rng.range(0.6f, 1.5f);
    }
    Biquad top(FilterType::LowPass, 9000.0f, 0.7f);
    Biquad dc(FilterType::HighPass, 30.0f, 0.7f);
    for (float& x : out) x = dc.process(top.process(x));
    fadeEdges(out, 0.0f, 0.05f);
    normalizePeak(out, PEAK_CEILING);
    return out;
}

}  // namespace dravio::synth
