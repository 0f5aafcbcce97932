// Crashes and light hits.
//
// A crash is built from what is heard when two cars meet at speed: the dull thump of the bodies,
// panels ringing like badly tuned bells (a bank of resonant modes excited by a burst of crunch
// grains), glass bursting into many short high pings, and bits of debris landing afterwards.
// A light hit is the same kit much smaller: a knock and a short ring.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/biquad.hpp"
#include "game/audio/synth/distortion.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/envelope.hpp"
#include "game/audio/synth/recipes.hpp"
#include "game/audio/synth/resonator.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {

// A falling sine with an exponential tail: the body of an impact.
void addThump(Mono& out, float at, float startHz, float endHz, float sweep, float t60, float gain) {
    long start = secondsToSamples(at);
    double phase = 0.0;
    size_t len = size_t(secondsToSamples(t60 * 1.2f));
    for (size_t i = 0; i < len && size_t(start) + i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float hz = endHz + (startHz - endHz) * std::exp(-t / sweep);
        phase += hz / SAMPLE_RATE;
        out[size_t(start) + i] += gain * std::sin(TWO_PI * float(phase)) * decayEnv(t, 0.002f, t60);
    }
}

// Low-passed noise with a fast decay: the crunch that comes with the thump.
void addNoiseBurst(Mono& out, SynthRng& rng, float at, float lowPassHz, float t60, float gain) {
    long start = secondsToSamples(at);
    Biquad lp(FilterType::LowPass, lowPassHz, 0.8f);
    size_t len = size_t(secondsToSamples(t60 * 1.2f));
    for (size_t i = 0; i < len && size_t(start) + i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        out[size_t(start) + i] += gain * lp.process(rng.bipolar()) * decayEnv(t, 0.001f, t60);
    }
}

// Excitation for metal: one hard grain at `at`, then `grains` more scattered over `spread` s,
// each a few milliseconds of noise, thinning out as the crumpling ends.
Mono crunchExcitation(size_t len, SynthRng& rng, float at, int grains, float spread, float gain) {
    Mono ex(len, 0.0f);
    auto grain = [&](float when, float level, float ms) {
        long s = secondsToSamples(when);
        long n = secondsToSamples(ms / 1000.0f);
        for (long i = 0; i < n && size_t(s + i) < len; ++i) {
            float w = 0.5f - 0.5f * std::cos(TWO_PI * float(i) / float(n));
            ex[size_t(s + i)] += level * w * rng.bipolar();
        }
    };
    grain(at, gain, 6.0f);
    for (int g = 0; g < grains; ++g) {
        float u = rng.uniform();
        float when = at + spread * u * u;  // crowded near the start
        grain(when, gain * rng.range(0.2f, 0.9f) * (1.0f - 0.6f * u), rng.range(1.0f, 5.0f));
    }
    return ex;
}

// A bank of ringing panel modes driven by `ex`.
void addMetal(Mono& out, const Mono& ex, SynthRng& rng, int modes, float lowHz, float highHz, float t60Low,
              float t60High, float gain) {
    for (int m = 0; m < modes; ++m) {
        float u = rng.uniform();
        float hz = lowHz * std::pow(highHz / lowHz, u);
        Resonator r(hz, rng.range(t60Low, t60High) * (1.2f - 0.6f * u));
        float g = gain * rng.range(0.4f, 1.0f) * (1.0f - 0.4f * u);
        for (size_t i = 0; i < out.size(); ++i) out[i] += g * r.process(ex[i]);
    }
}

// Glass: short high pings strewn over `spread` seconds, thickest right after `at`.
void addGlass(Mono& out, SynthRng& rng, float at, int shards, float spread, float gain) {
    for (int s = 0; s < shards; ++s) {
        float u = rng.uniform();
        float when = at + spread * u * u * u;
        float hz = rng.range(2200.0f, 8500.0f);
        float t60 = rng.range(0.02f, 0.12f);
        float level = gain * rng.range(0.2f, 1.0f) * (1.0f - 0.7f * u);
        long start = secondsToSamples(when);
        size_t len = size_t(secondsToSamples(t60));
        float phase = rng.uniform();
        for (size_t i = 0; i < len && size_t(start) + i < out.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            out[size_t(start) + i] += level * std::sin(TWO_PI * (phase + hz * t)) * decayEnv(t, 0.0005f, t60);
        }
    }
    // And the hiss of a pane going at once.
    Biquad hp(FilterType::HighPass, 3000.0f, 0.7f);
    long start = secondsToSamples(at);
    size_t len = size_t(secondsToSamples(0.35f));
    for (size_t i = 0; i < len && size_t(start) + i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        out[size_t(start) + i] += gain * 0.5f * hp.process(rng.bipolar()) * decayEnv(t, 0.001f, 0.3f);
    }
}

// Bits landing on the road after the crash: small clinks.
void addDebris(Mono& out, SynthRng& rng, float from, float to, int pieces, float gain) {
    for (int p = 0; p < pieces; ++p) {
        float when = rng.range(from, to);
        long start = secondsToSamples(when);
        size_t len = size_t(secondsToSamples(0.25f));
        Mono ex(len, 0.0f);
        for (size_t i = 0; i < 40 && i < len; ++i) ex[i] = rng.bipolar() * (1.0f - float(i) / 40.0f);
        Mono ring(len, 0.0f);
        addMetal(ring, ex, rng, 3, 900.0f, 5000.0f, 0.05f, 0.18f, 1.0f);
        mixInto(out, ring, start, gain * rng.range(0.3f, 1.0f) * (1.0f - 0.5f * (when - from) / (to - from)));
    }
}

void finishOneShot(Mono& out, float drive) {
    for (float& x : out) x = softClip(x, drive);
    Biquad dc(FilterType::HighPass, 25.0f, 0.7f);
    for (float& x : out) x = dc.process(x);
    fadeEdges(out, 0.0f, 0.05f);
    normalizePeak(out, PEAK_CEILING);
}

struct CrashDesign {
    float length;   // s
    float thump;    // body thump level
    float thumpHz;  // its starting pitch, Hz
    float metal;    // panel ring level
    int crunchGrains;
    float glass;  // glass level (0 none)
    int debris;   // pieces landing afterwards
    float drive;  // final saturation
};

const CrashDesign CRASHES[CRASH_VARIANTS] = {
    {2.0f, 1.0f, 140.0f, 0.9f, 40, 0.0f, 5, 2.0f},  // heavy metal-on-metal
    {2.2f, 0.7f, 170.0f, 0.7f, 30, 0.8f, 6, 1.8f},  // metal with a windscreen going
    {2.4f, 1.2f, 110.0f, 0.6f, 55, 0.2f, 9, 2.5f},  // big low smash, lots of debris
    {1.8f, 0.6f, 190.0f, 0.8f, 25, 1.0f, 4, 1.6f},  // sharper, glass-heavy
};

}  // namespace

Mono crash(int variant) {
    const CrashDesign& c = CRASHES[std::clamp(variant - 1, 0, CRASH_VARIANTS - 1)];
    SynthRng rng(seedFromName("crash") + uint64_t(variant) * 977u);
    Mono out(size_t(secondsToSamples(c.length)), 0.0f);
    const float at = 0.005f;  // s, leaves the first samples silent

    addThump(out, at, c.thumpHz, 42.0f, 0.05f, 0.45f, c.thump);
    addThump(out, at + 0.03f, c.thumpHz * 0.7f, 38.0f, 0.06f, 0.3f, c.thump * 0.5f);
    addNoiseBurst(out, rng, at, 1800.0f, 0.25f, c.thump * 0.9f);
    Mono ex = crunchExcitation(out.size(), rng, at, c.crunchGrains, 0.45f, 1.0f);
    addMetal(out, ex, rng, 18, 180.0f, 4200.0f, 0.15f, 0.9f, c.metal * 6.0f);
    addNoiseBurst(out, rng, at + 0.02f, 5000.0f, 0.6f, c.metal * 0.25f);  // scraping
    if (c.glass > 0.0f) addGlass(out, rng, at + 0.015f, 70, 0.7f, c.glass * 0.5f);
    addDebris(out, rng, 0.45f, c.length - 0.35f, c.debris, 0.35f);
    finishOneShot(out, c.drive);
    return out;
}

namespace {

struct HitDesign {
    float length;
    float thumpHz;
    float thump;
    float metal;
    float metalLowHz, metalHighHz;
    float knockHz;  // plastic knock band, Hz
    float knock;
};

const HitDesign HITS[HIT_VARIANTS] = {
    {0.45f, 110.0f, 1.0f, 0.6f, 300.0f, 2500.0f, 900.0f, 0.5f},   // door panel knock
    {0.5f, 90.0f, 1.0f, 0.8f, 250.0f, 3500.0f, 700.0f, 0.3f},     // dull bump with a ring
    {0.35f, 140.0f, 0.7f, 0.4f, 500.0f, 4000.0f, 1400.0f, 0.8f},  // mirror/bumper clack
    {0.55f, 80.0f, 1.1f, 0.7f, 200.0f, 2000.0f, 600.0f, 0.4f},    // heavier side swipe
};

}  // namespace

Mono hit(int variant) {
    const HitDesign& h = HITS[std::clamp(variant - 1, 0, HIT_VARIANTS - 1)];
    SynthRng rng(seedFromName("hit") + uint64_t(variant) * 613u);
    Mono out(size_t(secondsToSamples(h.length)), 0.0f);
    const float at = 0.003f;
    addThump(out, at, h.thumpHz, 50.0f, 0.02f, 0.12f, h.thump);
    Mono ex = crunchExcitation(out.size(), rng, at, 3, 0.04f, 0.8f);
    addMetal(out, ex, rng, 7, h.metalLowHz, h.metalHighHz, 0.06f, 0.3f, h.metal * 5.0f);
    Biquad knock(FilterType::BandPass, h.knockHz, 2.0f);
    long s = secondsToSamples(at);
    for (size_t i = 0; i < size_t(secondsToSamples(0.06f)) && size_t(s) + i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        out[size_t(s) + i] += h.knock * 2.0f * knock.process(rng.bipolar()) * decayEnv(t, 0.0005f, 0.05f);
    }
    finishOneShot(out, 1.5f);
    return out;
}

}  // namespace dravio::synth
