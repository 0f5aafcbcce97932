// Horns: the player cars' horn loops and the traffic's horn blasts.
//
// An electric car horn is a buzzing diaphragm in front of a small trumpet: a bright, reedy tone
// with a resonance in the upper mids, usually two tones a third or so apart that beat against
// each other. Truck air horns are lower, brassier chords with a breath of air and a pitch that
// settles as the pressure builds.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/biquad.hpp"
#include "game/audio/synth/distortion.hpp"
#include "game/audio/synth/dsp_constants.hpp"
#include "game/audio/synth/envelope.hpp"
#include "game/audio/synth/oscillator.hpp"
#include "game/audio/synth/partials.hpp"
#include "game/audio/synth/recipes.hpp"
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

namespace {

constexpr float HORN_TOP_HZ = 9000.0f;  // Hz, highest overtone a horn is given

struct HornVoice {
    float tones[3];     // Hz, 0 = unused
    float resonanceHz;  // the trumpet's resonance
    float brightness;   // 0 mellow .. 1 buzzy (how slowly the overtones fall)
    float drive;        // diaphragm saturation
};

// Spectral weight of overtone k (frequency f) of a horn voice.
float hornWeight(const HornVoice& h, int k, float f) {
    float fall = std::pow(float(k), -(1.6f - h.brightness));
    float d = std::log2(f / h.resonanceHz) / 0.7f;
    float reso = 1.0f + 2.5f * std::exp(-0.5f * d * d);
    float top = f > HORN_TOP_HZ * 0.7f ? std::max(0.0f, (HORN_TOP_HZ - f) / (HORN_TOP_HZ * 0.3f)) : 1.0f;
    return fall * reso * top;
}

// One player horn per car: cheap and cheerful up to a proud three-tone on the fastest car.
const HornVoice PLAYER_HORNS[CAR_COUNT] = {
    {{410, 512, 0}, 2400, 0.75f, 1.6f}, {{350, 440, 0}, 2000, 0.6f, 1.4f},    {{262, 330, 392}, 1700, 0.55f, 1.8f},
    {{465, 587, 0}, 2800, 0.8f, 1.5f},  {{330, 415, 494}, 2200, 0.65f, 1.5f},
};

}  // namespace

Mono playerHornLoop(int car) {
    const HornVoice& h = PLAYER_HORNS[std::clamp(car, 0, CAR_COUNT - 1)];
    SynthRng rng(seedFromName("horn") + uint64_t(car) * 104729u);
    const size_t loopLen = size_t(SAMPLE_RATE);  // 1 s: whole-hertz tones repeat exactly
    std::vector<Partial> parts;
    for (float tone : h.tones) {
        if (tone <= 0.0f) continue;
        double f0 = loopFrequency(tone, loopLen);
        for (int k = 1; k * f0 < HORN_TOP_HZ; ++k) {
            float f = float(k * f0);
            parts.push_back({k * f0, hornWeight(h, k, f), rng.range(-PI, PI)});
        }
    }
    Mono out(loopLen, 0.0f);
    addPartials(out, parts);
    normalizePeak(out, 1.0f);
    for (float& x : out) x = softClip(x, h.drive);
    removeMean(out);
    normalizePeak(out, 0.8f);
    return out;
}

namespace {

struct Blast {
    float start;   // s
    float length;  // s
};

struct TrafficHornDesign {
    HornVoice voice;
    Blast blasts[2];   // length 0 = unused
    float pitchSag;    // fraction the pitch starts below its note (air horns)
    float air;         // level of breath noise
    float distanceHz;  // low-pass for a horn heard a few cars away, Hz
};

TrafficHornDesign trafficDesign(HornKind kind, int variant) {
    switch (kind) {
        case HornKind::Car: {
            const TrafficHornDesign cars[CAR_HORN_VARIANTS] = {
                {{{420, 525, 0}, 2500, 0.75f, 1.6f}, {{0.0f, 0.38f}, {0, 0}}, 0.0f, 0.0f, 7000},
                {{{480, 600, 0}, 2700, 0.8f, 1.7f}, {{0.0f, 0.13f}, {0.22f, 0.3f}}, 0.0f, 0.0f, 6500},
                {{{392, 466, 0}, 2200, 0.7f, 1.5f}, {{0.0f, 0.75f}, {0, 0}}, 0.0f, 0.0f, 6000},
            };
            return cars[std::clamp(variant - 1, 0, CAR_HORN_VARIANTS - 1)];
        }
        case HornKind::Minibus: {
            const TrafficHornDesign buses[MINIBUS_HORN_VARIANTS] = {
                {{{330, 392, 0}, 1900, 0.7f, 1.8f}, {{0.0f, 0.6f}, {0, 0}}, 0.01f, 0.02f, 6000},
                {{{349, 440, 0}, 2100, 0.65f, 1.7f}, {{0.0f, 0.2f}, {0.3f, 0.45f}}, 0.0f, 0.0f, 5500},
            };
            return buses[std::clamp(variant - 1, 0, MINIBUS_HORN_VARIANTS - 1)];
        }
        case HornKind::Truck:
        default: {
            const TrafficHornDesign trucks[TRUCK_HORN_VARIANTS] = {
                {{{185, 233, 277}, 1100, 0.85f, 2.2f}, {{0.0f, 1.25f}, {0, 0}}, 0.06f, 0.08f, 5000},
                {{{156, 196, 233}, 950, 0.85f, 2.4f}, {{0.0f, 0.45f}, {0.6f, 0.95f}}, 0.05f, 0.07f, 4500},
            };
            return trucks[std::clamp(variant - 1, 0, TRUCK_HORN_VARIANTS - 1)];
        }
    }
}

}  // namespace

Mono trafficHorn(HornKind kind, int variant) {
    const TrafficHornDesign s = trafficDesign(kind, variant);
    SynthRng rng(seedFromName("traffic_horn") + uint64_t(kind) * 31u + uint64_t(variant));
    float end = 0.0f;
    for (const Blast& b : s.blasts) end = std::max(end, b.start + b.length);
    const float tail = 0.12f;  // s, the trumpet's ring after the last blast
    Mono out(size_t(secondsToSamples(end + tail)), 0.0f);

    for (const Blast& b : s.blasts) {
        if (b.length <= 0.0f) continue;
        Mono blast(size_t(secondsToSamples(b.length + tail)), 0.0f);
        Adsr env{0.012f + s.pitchSag * 0.4f, 0.05f, 0.85f, 0.06f};
        for (float tone : s.voice.tones) {
            if (tone <= 0.0f) continue;
            // A bright buzz from a narrow pulse, shaped by the trumpet below.
            Oscillator osc(Wave::Square, tone, rng.uniform());
            osc.setPulseWidth(0.22f + 0.1f * rng.uniform());
            Oscillator saw(Wave::Saw, tone * 1.003f, rng.uniform());
            for (size_t n = 0; n < blast.size(); ++n) {
                float t = float(n) / SAMPLE_RATE;
                float sag = 1.0f - s.pitchSag * std::exp(-t / 0.08f);
                osc.setFrequency(tone * sag);
                saw.setFrequency(tone * 1.003f * sag);
                blast[n] += (osc.next() * 0.6f + saw.next() * s.voice.brightness * 0.5f);
            }
        }
        Biquad reso(FilterType::Peak, s.voice.resonanceHz, 1.2f, 9.0f);
        Biquad low(FilterType::HighPass, s.voice.tones[0] * 0.7f, 0.7f);
        Biquad far1(FilterType::LowPass, s.distanceHz, 0.7f);
        Biquad far2(FilterType::LowPass, s.distanceHz * 1.3f, 0.7f);
        Biquad airBand(FilterType::BandPass, 2500.0f, 0.6f);
        for (size_t n = 0; n < blast.size(); ++n) {
            float t = float(n) / SAMPLE_RATE;
            float x = reso.process(low.process(blast[n])) * 0.35f;
            x += airBand.process(rng.bipolar()) * s.air * 6.0f;
            x = softClip(x, s.voice.drive);
            blast[n] = far2.process(far1.process(x)) * env.at(t, b.length);
        }
        mixInto(out, blast, secondsToSamples(b.start), 1.0f);
    }
    fadeEdges(out, 0.0f, 0.02f);
    normalizePeak(out, PEAK_CEILING);
    return out;
}

}  // namespace dravio::synth
