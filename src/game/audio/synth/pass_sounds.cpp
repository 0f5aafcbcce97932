// Near-miss whooshes: the rush of air as a car flashes past inches away. Noise whose colour
// rises as the car closes and drops as it leaves (the Doppler shift of the wind), with the
// other car's engine note falling past underneath.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/biquad.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/envelope.hpp"
#include "game/audio/synth/oscillator.hpp"
#include "game/audio/synth/recipes.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {

struct PassDesign {
    float length;    // s
    float peakAt;    // 0..1 of the length, where the car is alongside
    float airHz;     // wind colour alongside, Hz
    float doppler;   // pitch ratio approaching / leaving, >1
    float engineHz;  // the passing car's engine note, Hz
    float engine;    // its level
};

const PassDesign PASSES[PASS_VARIANTS] = {
    {0.8f, 0.45f, 1200.0f, 1.25f, 95.0f, 0.25f},
    {1.0f, 0.5f, 900.0f, 1.2f, 70.0f, 0.35f},    // a bigger, slower car
    {0.6f, 0.4f, 1700.0f, 1.35f, 120.0f, 0.2f},  // a quick snap
    {1.1f, 0.55f, 750.0f, 1.18f, 55.0f, 0.45f},  // a truck's bow wave
};

}  // namespace

Mono pass(int variant) {
    const PassDesign& p = PASSES[std::clamp(variant - 1, 0, PASS_VARIANTS - 1)];
    SynthRng rng(seedFromName("pass") + uint64_t(variant) * 331u);
    size_t len = size_t(secondsToSamples(p.length));
    Mono out(len, 0.0f);
    PinkNoise air(rng.nextU32());
    WhiteNoise grit(rng.nextU32());
    SweepFilter band, band2;
    Oscillator engine(Wave::Saw, p.engineHz, rng.uniform());
    Biquad engineLow(FilterType::LowPass, 700.0f, 0.7f);
    SmoothRandom gust(rng.nextU32(), 12.0f);
    for (size_t n = 0; n < len; ++n) {
        float t = float(n) / SAMPLE_RATE;
        float x = t / p.length;
        // Approaching high, leaving low, swinging over quickly as the car comes alongside.
        float side = std::tanh((x - p.peakAt) * 9.0f);
        float shift = std::pow(p.doppler, -side);
        float env = bellEnv(t, p.length, p.peakAt);
        float closeness = env * env;
        float hz = p.airHz * shift * (0.6f + 0.8f * closeness);
        band.set(hz, 0.45f);
        band2.set(hz * 2.3f, 0.3f);
        band.lowPass(air.next());
        band2.lowPass(grit.next());
        float wind = band.bandPass() * 2.2f + band2.bandPass() * 0.35f * closeness;
        engine.setFrequency(p.engineHz * shift);
        float motor = engineLow.process(engine.next()) * p.engine * closeness;
        out[n] = (wind * (0.9f + 0.1f * gust.next()) + motor) * env;
    }
    fadeEdges(out, 0.01f, 0.02f);
    normalizePeak(out, PEAK_CEILING);
    return out;
}

}  // namespace dravio::synth
