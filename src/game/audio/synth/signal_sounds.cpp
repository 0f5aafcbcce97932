// The siren loop and the two interface sounds.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/biquad.hpp"
#include "game/audio/synth/distortion.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/envelope.hpp"
#include "game/audio/synth/fm_voice.hpp"
#include "game/audio/synth/oscillator.hpp"
#include "game/audio/synth/recipes.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {
constexpr float SIREN_LOOP_S = 4.0f;      // s, one slow rise and fall of the wail, twice
constexpr float SIREN_LOW_HZ = 620.0f;    // Hz, bottom of the wail
constexpr float SIREN_HIGH_HZ = 1320.0f;  // Hz, top of the wail
constexpr int SIREN_OVERTONES = 7;        // a horn speaker's harsh, squarish tone
constexpr float SIREN_PEAK = 0.6f;        // peak level; a near-square wave is loud for its peak
}  // namespace

// An emergency wail: the pitch climbs, turns over and falls, twice per loop. The whole pitch
// curve is scaled so the loop holds a whole number of cycles and closes without a seam.
Mono sirenLoop() {
    const size_t loopLen = size_t(secondsToSamples(SIREN_LOOP_S));
    std::vector<double> hz(loopLen);
    double cycles = 0.0;
    for (size_t n = 0; n < loopLen; ++n) {
        double x = std::fmod(2.0 * double(n) / double(loopLen), 1.0);  // two sweeps
        // Quick climb (40 %), slower fall, smooth at both turning points.
        double s = x < 0.4 ? 0.5 - 0.5 * std::cos(3.141592653589793 * x / 0.4)
                           : 0.5 + 0.5 * std::cos(3.141592653589793 * (x - 0.4) / 0.6);
        hz[n] = SIREN_LOW_HZ + (SIREN_HIGH_HZ - SIREN_LOW_HZ) * s;
        cycles += hz[n] / SAMPLE_RATE;
    }
    const double fix = std::round(cycles) / cycles;
    Mono out(loopLen, 0.0f);
    double phase = 0.0;
    const float amps[SIREN_OVERTONES] = {1.0f, 0.25f, 0.45f, 0.12f, 0.25f, 0.06f, 0.12f};
    for (size_t n = 0; n < loopLen; ++n) {
        double p = 2.0 * 3.141592653589793 * phase;
        float x = 0.0f;
        for (int k = 0; k < SIREN_OVERTONES; ++k)
            if (hz[n] * fix * (k + 1) < 0.45 * SAMPLE_RATE) x += amps[k] * float(std::sin(p * (k + 1)));
        out[n] = softClip(x * 0.6f, 1.6f);
        phase += hz[n] * fix / SAMPLE_RATE;
        phase -= std::floor(phase);
    }
    removeMean(out);
    normalizePeak(out, SIREN_PEAK);
    return out;
}

// A bright two-note coin chime.
Mono uiCoin() {
    const float notes[2] = {987.77f, 1318.51f};  // B5 then E6
    const float starts[2] = {0.0f, 0.075f};
    const float lengths[2] = {0.09f, 0.5f};
    Mono out(size_t(secondsToSamples(0.62f)), 0.0f);
    for (int i = 0; i < 2; ++i) {
        FmPatch bell{3.5f, 1.6f, 0.2f, 0.08f, 0.0f};
        FmVoice fm(bell, notes[i]);
        Oscillator sq(Wave::Square, notes[i]);
        Mono note(size_t(secondsToSamples(lengths[i] + 0.1f)), 0.0f);
        Biquad soft(FilterType::LowPass, 6000.0f, 0.7f);
        for (size_t n = 0; n < note.size(); ++n) {
            float t = float(n) / SAMPLE_RATE;
            float env = i == 0 ? Adsr{0.002f, 0.05f, 0.7f, 0.03f}.at(t, lengths[0]) : decayEnv(t, 0.002f, lengths[1]);
            note[n] = (fm.next() * 0.6f + soft.process(sq.next()) * 0.3f) * env;
        }
        mixInto(out, note, secondsToSamples(starts[i]), 1.0f);
    }
    fadeEdges(out, 0.0f, 0.03f);
    normalizePeak(out, PEAK_CEILING);
    return out;
}

// A short rising swish for panels sliding in.
Mono uiWhoosh() {
    SynthRng rng(seedFromName("ui_whoosh"));
    const float length = 0.38f;
    Mono out(size_t(secondsToSamples(length)), 0.0f);
    WhiteNoise noise(rng.nextU32());
    SweepFilter band;
    for (size_t n = 0; n < out.size(); ++n) {
        float t = float(n) / SAMPLE_RATE;
        float x = t / length;
        band.set(500.0f * std::pow(10.0f, 1.0f * x), 0.6f);
        band.lowPass(noise.next());
        out[n] = band.bandPass() * bellEnv(t, length, 0.6f);
    }
    normalizePeak(out, PEAK_CEILING);
    return out;
}

}  // namespace dravio::synth
