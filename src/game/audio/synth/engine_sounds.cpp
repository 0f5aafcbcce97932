// Engine loops, one per car.
//
// An engine at steady revs is a periodic sound: the pattern of firings repeats every engine cycle
// (two crank turns). Each loop is therefore built on harmonics of the cycle frequency, with the
// firing harmonics strongest, the orders between them giving the uneven burble, and exhaust
// resonances shaping the spectrum. Two tones of the same pitch but different detail cross-fade
// slowly, every firing varies a little in strength and a band of combustion noise pulses with
// the firings, so the loop lives instead of buzzing. All of it repeats exactly over the loop.
//
// Pitch 1 is the car between idle and mid revs; the game pitches the loop up to about 2.5 when
// revving, so nothing is made above ENGINE_TOP_HZ: pitched up, it still stays below Nyquist.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/biquad.hpp"
#include "game/audio/synth/distortion.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/partials.hpp"
#include "game/audio/synth/recipes.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {

constexpr double ENGINE_TOP_HZ = 6500.0;    // Hz, highest content; x2.5 is still < 22050
constexpr double ENGINE_TAPER_HZ = 4800.0;  // Hz, where the top starts to roll away
constexpr float NOISE_OVERLAP = 0.12f;      // s, cross-fade that closes the noise part's loop

struct Formant {
    float hz;       // centre, Hz
    float gain;     // relative to the low body
    float octaves;  // width
};

struct EngineDesign {
    int cylinders;      // firings per engine cycle
    float firingHz;     // firing frequency at pitch 1, Hz
    float loopSeconds;  // loop length, roughly
    float bodyHz;       // where the low exhaust body rolls off, Hz
    Formant formants[3];
    float halfOrders;  // level of the orders between firings (burble), 0..1
    float pulse;       // 0 smooth hum .. 1 sharp exhaust pulses
    float rasp;        // combustion noise, relative to the tone's RMS
    float raspHz;      // centre of the combustion noise, Hz
    float jitter;      // firing-to-firing level spread
    float whineHz;     // turbo or supercharger whistle, Hz (0 none)
    float whine;       // its level relative to the firing fundamental
    float drive;       // exhaust saturation, 1 = clean
};

// car 0: the free little four; 1: a smooth six; 2: a lumpy V8; 3: a turbo five; 4: a V12.
const EngineDesign ENGINES[CAR_COUNT] = {
    {4,
     56.0f,
     2.0f,
     260.0f,
     {{520, 0.9f, 0.6f}, {1500, 0.5f, 0.5f}, {3100, 0.25f, 0.6f}},
     0.35f,
     0.55f,
     0.35f,
     1900,
     0.18f,
     0,
     0,
     1.8f},
    {6,
     72.0f,
     2.0f,
     320.0f,
     {{380, 0.7f, 0.7f}, {1100, 0.45f, 0.6f}, {2400, 0.2f, 0.5f}},
     0.2f,
     0.35f,
     0.2f,
     1400,
     0.10f,
     0,
     0,
     1.4f},
    {8,
     50.0f,
     2.0f,
     180.0f,
     {{240, 1.2f, 0.6f}, {700, 0.6f, 0.5f}, {1800, 0.25f, 0.6f}},
     0.7f,
     0.75f,
     0.3f,
     1100,
     0.28f,
     0,
     0,
     2.6f},
    {5,
     62.0f,
     2.0f,
     300.0f,
     {{450, 0.8f, 0.6f}, {1300, 0.6f, 0.5f}, {2700, 0.3f, 0.5f}},
     0.45f,
     0.5f,
     0.3f,
     2100,
     0.15f,
     2950,
     0.10f,
     2.0f},
    {12,
     96.0f,
     2.0f,
     500.0f,
     {{700, 0.8f, 0.6f}, {1900, 0.7f, 0.5f}, {3600, 0.4f, 0.5f}},
     0.15f,
     0.3f,
     0.18f,
     2600,
     0.08f,
     0,
     0,
     1.6f},
};

float spectralShape(const EngineDesign& e, double f) {
    float lowCut = float((f / 32.0) * (f / 32.0) / (1.0 + (f / 32.0) * (f / 32.0)));  // no sub-audio
    float body = 1.0f / std::sqrt(1.0f + float((f / e.bodyHz) * (f / e.bodyHz)));
    float peaks = 0.0f;
    for (const Formant& fm : e.formants) {
        float d = float(std::log2(f / fm.hz)) / fm.octaves;
        peaks += fm.gain * std::exp(-0.5f * d * d);
    }
    float taper = 1.0f;
    if (f > ENGINE_TAPER_HZ)
        taper = 0.5f + 0.5f * std::cos(PI * float((f - ENGINE_TAPER_HZ) / (ENGINE_TOP_HZ - ENGINE_TAPER_HZ)));
    return lowCut * (body + peaks * 0.35f) * taper;
}

// One engine cycle, `period` samples long.
Mono cycleTable(const EngineDesign& e, size_t period, SynthRng& rng) {
    const double fc = double(SAMPLE_RATE) / double(period);
    std::vector<Partial> parts;
    for (int k = 1; k * fc < ENGINE_TOP_HZ; ++k) {
        double f = k * fc;
        float order;
        bool firing = k % e.cylinders == 0;
        if (firing)
            order = 1.0f;
        else if (k % 2 == 0)
            order = e.halfOrders * 0.6f * rng.range(0.5f, 1.5f);
        else
            order = e.halfOrders * 0.35f * rng.range(0.3f, 1.5f);
        float amp = spectralShape(e, f) * order * rng.range(0.8f, 1.2f);
        float aligned = -0.5f * PI;  // all firing harmonics peaking together: a sharp pulse
        float phase = firing ? aligned + (1.0f - e.pulse) * rng.range(-PI, PI) : rng.range(-PI, PI);
        parts.push_back({f, amp, phase});
    }
    if (e.whine > 0.0f) {
        double f = std::round(e.whineHz / fc) * fc;
        parts.push_back({f, e.whine * spectralShape(e, e.cylinders * fc) * 2.5f, 0.0f});
    }
    Mono table(period, 0.0f);
    addPartials(table, parts);
    return table;
}

}  // namespace

Mono engineLoop(int car) {
    const EngineDesign& e = ENGINES[std::clamp(car, 0, CAR_COUNT - 1)];
    SynthRng rng(seedFromName("engine") + uint64_t(car) * 7919u);

    const auto period = size_t(std::lround(double(SAMPLE_RATE) * e.cylinders / e.firingHz));
    const size_t cycles = std::max<size_t>(1, size_t(std::lround(e.loopSeconds * SAMPLE_RATE / double(period))));
    const size_t loopLen = period * cycles;
    const size_t firings = size_t(e.cylinders) * cycles;

    Mono tableA = cycleTable(e, period, rng);
    Mono tableB = cycleTable(e, period, rng);

    // Strength of each firing over the loop, repeating with the loop.
    std::vector<float> strength(firings);
    for (float& s : strength) s = 1.0f + std::clamp(rng.gaussian() * e.jitter, -0.6f, 0.6f);
    auto firingStrength = [&](size_t n) {
        double u = double(n % loopLen) * double(e.cylinders) / double(period);
        auto i = size_t(u);
        float frac = float(u - double(i));
        float s = 0.5f - 0.5f * std::cos(PI * frac);
        return strength[i % firings] * (1.0f - s) + strength[(i + 1) % firings] * s;
    };
    auto firingPulse = [&](size_t n) {
        double u = double(n % loopLen) * double(e.cylinders) / double(period);
        float c = 0.5f + 0.5f * std::cos(TWO_PI * float(u - std::floor(u)));
        return c * c * c * c;
    };

    Mono tone(loopLen);
    for (size_t n = 0; n < loopLen; ++n) {
        float w = 0.5f - 0.5f * std::cos(TWO_PI * float(n) / float(loopLen));
        size_t i = n % period;
        tone[n] = (tableA[i] * (1.0f - w) + tableB[i] * w) * firingStrength(n);
    }
    normalizePeak(tone, 1.0f);

    // Combustion noise, made a little longer than the loop and cross-faded shut.
    const size_t overlap = size_t(secondsToSamples(NOISE_OVERLAP));
    Mono rasp(loopLen + overlap);
    {
        SynthRng noise(rng.nextU32());
        Biquad band(FilterType::BandPass, e.raspHz, 0.8f);
        Biquad top1(FilterType::LowPass, float(ENGINE_TOP_HZ) * 0.85f, 0.7f);
        Biquad top2(FilterType::LowPass, float(ENGINE_TOP_HZ) * 0.85f, 0.7f);
        for (size_t n = 0; n < rasp.size(); ++n) {
            float x = band.process(noise.bipolar()) * firingPulse(n) * firingStrength(n);
            rasp[n] = top2.process(top1.process(x));
        }
        crossfadeLoop(rasp, loopLen, overlap);
    }
    float raspGain = e.rasp * rmsOf(tone) / std::max(rmsOf(rasp), 1e-6f);

    Mono out(loopLen);
    const float bias = 0.12f;  // uneven exhaust pulses: more push than pull
    for (size_t n = 0; n < loopLen; ++n) {
        float x = tone[n] + rasp[n] * raspGain;
        out[n] = asymSat(x * e.drive * 0.7f, bias);
    }
    // The saturation adds overtones; keep them under the top limit, filtering as a loop.
    Biquad top1(FilterType::LowPass, float(ENGINE_TOP_HZ), 0.7f);
    Biquad top2(FilterType::LowPass, float(ENGINE_TOP_HZ), 0.7f);
    processLoop(
        out, [&](float x) { return top2.process(top1.process(x)); }, size_t(SAMPLE_RATE / 10));
    removeMean(out);
    normalizePeak(out, 0.85f);
    return out;
}

}  // namespace dravio::synth
