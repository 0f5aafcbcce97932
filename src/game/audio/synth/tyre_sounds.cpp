// Tyre skids. A sliding tyre squeals near one pitch that wanders as the rubber sticks and slips,
// over a roar of broadband tyre noise; a launch burn-out adds the low rumble of a wheel spinning
// on the spot and swells in before it squeals.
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

constexpr float SKID_PEAK = 0.55f;  // peak level (full scale 1); keeps skids under the crashes

struct SkidDesign {
    float length;     // s
    float attack;     // s, swell at the start
    float release;    // s, fade at the end
    float startHz;    // squeal pitch at the start, Hz
    float endHz;      // and at the end, Hz
    float wander;     // slow pitch wander, fraction
    float chatter;    // depth of the stick-slip level flutter 0..1
    float chatterHz;  // its rate, Hz
    float roar;       // broadband tyre noise level
    float rumble;     // low spinning-wheel rumble (burn-outs)
};

const SkidDesign SKIDS[SKID_VARIANTS] = {
    {2.6f, 0.35f, 0.6f, 1050.0f, 1300.0f, 0.03f, 0.35f, 22.0f, 0.55f, 0.6f},   // long burn-out
    {2.0f, 0.25f, 0.5f, 850.0f, 1080.0f, 0.04f, 0.55f, 17.0f, 0.5f, 0.5f},     // chirpy burn-out
    {1.5f, 0.05f, 0.45f, 1500.0f, 1220.0f, 0.025f, 0.3f, 28.0f, 0.35f, 0.0f},  // braking squeal
};

}  // namespace

Mono skid(int variant) {
    const SkidDesign& s = SKIDS[std::clamp(variant - 1, 0, SKID_VARIANTS - 1)];
    SynthRng rng(seedFromName("skid") + uint64_t(variant) * 389u);
    size_t len = size_t(secondsToSamples(s.length));
    Mono out(len, 0.0f);

    SmoothRandom wander(rng.nextU32(), 6.0f);
    SmoothRandom jitter(rng.nextU32(), 45.0f);
    SmoothRandom stick(rng.nextU32(), s.chatterHz);
    SmoothRandom swell(rng.nextU32(), 1.5f);
    PinkNoise roarNoise(rng.nextU32());
    BrownNoise rumbleNoise(rng.nextU32());
    WhiteNoise hiss(rng.nextU32());
    Biquad roarBand(FilterType::BandPass, 1400.0f, 0.5f);
    Biquad rumbleLow(FilterType::LowPass, 180.0f, 0.9f);
    Biquad rumbleHp(FilterType::HighPass, 35.0f, 0.7f);
    Biquad top(FilterType::LowPass, 9000.0f, 0.7f);
    SweepFilter squealBand;

    double phase = 0.0;
    for (size_t n = 0; n < len; ++n) {
        float t = float(n) / SAMPLE_RATE;
        float x = t / s.length;
        float hz = s.startHz + (s.endHz - s.startHz) * (x * x * (3.0f - 2.0f * x));
        hz *= 1.0f + s.wander * wander.next() + 0.006f * jitter.next();
        phase += hz / SAMPLE_RATE;
        phase -= std::floor(phase);
        float p = TWO_PI * float(phase);
        float tone = std::sin(p) + 0.35f * std::sin(2.0f * p + 0.4f) + 0.12f * std::sin(3.0f * p + 1.1f);

        // Noise hugging the squeal pitch gives it the rough edge of rubber.
        squealBand.set(hz, 0.85f);
        squealBand.lowPass(hiss.next());
        float edge = squealBand.bandPass();

        float chatterLevel = 1.0f - s.chatter * (0.5f + 0.5f * stick.next());
        float squeal = (tone + edge * 1.2f) * chatterLevel;
        float roar = roarBand.process(roarNoise.next()) * s.roar * 1.3f * (0.85f + 0.15f * swell.next());
        float rumble = rumbleHp.process(rumbleLow.process(rumbleNoise.next())) * s.rumble * 3.0f;

        float env = std::min(1.0f, t / s.attack);
        env = env * env * (3.0f - 2.0f * env);
        float rel = std::min(1.0f, (s.length - t) / s.release);
        env *= rel * rel;
        out[n] = top.process(softClip((squeal + roar + rumble) * env, 1.3f));
    }
    // A skid is dense from end to end: at full scale it would sound louder than a crash.
    normalizePeak(out, SKID_PEAK);
    return out;
}

}  // namespace dravio::synth
