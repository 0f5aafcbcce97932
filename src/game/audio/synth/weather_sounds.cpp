// Thunder and rain.
//
// Thunder is a crack (for a near strike) followed by a rumble: low-passed brown noise swelling in
// several rolls as the sound of different parts of the bolt arrives. Rain is a steady hiss of
// countless far drops with nearer single drops ticking on the car.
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

struct ThunderDesign {
    float length;    // s
    float crack;     // level of the opening crack (0 for a distant strike)
    int rolls;       // rumble swells
    float rumbleHz;  // rumble low-pass, Hz
    float rattle;    // mid-band rattle level
};

const ThunderDesign THUNDERS[THUNDER_VARIANTS] = {
    {7.0f, 1.0f, 5, 220.0f, 0.5f},   // close strike
    {9.0f, 0.0f, 7, 150.0f, 0.25f},  // far rolling thunder
    {6.0f, 0.55f, 4, 190.0f, 0.4f},  // middle distance
};

}  // namespace

Mono thunder(int variant) {
    const ThunderDesign& s = THUNDERS[std::clamp(variant - 1, 0, THUNDER_VARIANTS - 1)];
    SynthRng rng(seedFromName("thunder") + uint64_t(variant) * 1223u);
    size_t len = size_t(secondsToSamples(s.length));

    // The shape of the rumble: a set of swells, each rising quickly and dying slowly.
    struct Roll {
        float at, level, rise, t60;
    };
    std::vector<Roll> rolls;
    float at = s.crack > 0.0f ? 0.05f : 0.3f;
    for (int r = 0; r < s.rolls; ++r) {
        float level = (r == 0 ? 1.0f : rng.range(0.35f, 0.9f)) * (1.0f - 0.08f * float(r));
        rolls.push_back({at, level, rng.range(0.08f, 0.4f), rng.range(1.2f, 2.8f)});
        at += rng.range(0.35f, 1.1f);
    }
    auto rumbleEnv = [&](float t) {
        float e = 0.0f;
        for (const Roll& r : rolls) {
            float u = t - r.at;
            if (u <= 0.0f) continue;
            float rise = std::min(1.0f, u / r.rise);
            e += r.level * rise * rise * std::exp(-6.9f * u / r.t60);
        }
        return e;
    };

    Mono out(len, 0.0f);
    BrownNoise brown(rng.nextU32());
    PinkNoise pink(rng.nextU32());
    WhiteNoise white(rng.nextU32());
    Biquad low1(FilterType::LowPass, s.rumbleHz, 0.7f);
    Biquad low2(FilterType::LowPass, s.rumbleHz, 0.7f);
    Biquad sub(FilterType::HighPass, 28.0f, 0.7f);
    Biquad rattleBand(FilterType::BandPass, 450.0f, 0.7f);
    Biquad crackHp(FilterType::HighPass, 400.0f, 0.7f);
    Biquad crackLp(FilterType::LowPass, 7000.0f, 0.7f);
    SmoothRandom flicker(rng.nextU32(), 9.0f);
    for (size_t n = 0; n < len; ++n) {
        float t = float(n) / SAMPLE_RATE;
        float e = rumbleEnv(t);
        float rumble = sub.process(low2.process(low1.process(brown.next()))) * 9.0f * e;
        float rattle = rattleBand.process(pink.next()) * s.rattle * 2.5f * e * (0.6f + 0.4f * flicker.next());
        float crack = 0.0f;
        if (s.crack > 0.0f && t < 0.8f) {
            float c = decayEnv(t - 0.01f, 0.004f, 0.45f) + 0.6f * decayEnv(t - 0.09f, 0.002f, 0.25f);
            crack = crackLp.process(crackHp.process(white.next())) * s.crack * c * 1.2f;
        }
        out[n] = softClip(rumble + rattle + crack, 1.4f);
    }
    fadeEdges(out, 0.005f, 1.0f);
    normalizePeak(out, PEAK_CEILING);
    return out;
}

Mono rainLoop() {
    SynthRng rng(seedFromName("rain"));
    const size_t loopLen = size_t(secondsToSamples(6.0));
    const size_t overlap = size_t(secondsToSamples(0.5));
    Mono out(loopLen + overlap, 0.0f);

    // The wash of far drops.
    PinkNoise wash(rng.nextU32());
    Biquad hp(FilterType::HighPass, 450.0f, 0.6f);
    Biquad lp(FilterType::LowPass, 8500.0f, 0.6f);
    Biquad body(FilterType::Peak, 2500.0f, 0.8f, 4.0f);
    SmoothRandom swell(rng.nextU32(), 0.6f);
    for (float& x : out) x = body.process(lp.process(hp.process(wash.next()))) * 0.5f * (0.88f + 0.12f * swell.next());

    // Near drops: short ticks on glass and metal, and now and then a fatter splat.
    const int drops = int(float(out.size()) / SAMPLE_RATE * 260.0f);
    for (int d = 0; d < drops; ++d) {
        long start = long(rng.uniform() * float(out.size()));
        bool splat = rng.chance(0.06f);
        float hz = splat ? rng.range(500.0f, 1300.0f) : rng.range(1800.0f, 6500.0f);
        float t60 = splat ? rng.range(0.03f, 0.07f) : rng.range(0.004f, 0.018f);
        float level = (splat ? 0.5f : 0.25f) * std::pow(rng.uniform(), 2.0f);
        float phase = rng.uniform();
        float droop = splat ? 0.7f : 0.9f;  // a drop's pitch sinks as it spreads
        size_t len = size_t(secondsToSamples(t60));
        for (size_t i = 0; i < len && size_t(start) + i < out.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            float f = hz * (droop + (1.0f - droop) * std::exp(-t / t60));
            out[size_t(start) + i] += level * std::sin(TWO_PI * (phase + f * t)) * decayEnv(t, 0.0004f, t60);
        }
    }
    crossfadeLoop(out, loopLen, overlap);
    removeMean(out);
    normalizePeak(out, 0.8f);
    return out;
}

}  // namespace dravio::synth
