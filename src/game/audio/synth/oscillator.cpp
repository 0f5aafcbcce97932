/*
 * Generates the raw signals one sample at a time: periodic waves, coloured noise and slowly
 * gliding random values. An Oscillator advances a phase in cycles and reads its wave from it, with
 * polyBlep rounding off the jumps of saw and square. Each object carries its state from one next()
 * to the following one, so it serves a single voice and must be called once per sample.
 */
#include "game/audio/synth/oscillator.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/dsp_constants.hpp"

namespace dravio::synth {

float midiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

int secondsToSamples(double seconds) { return int(std::lround(seconds * SAMPLE_RATE)); }

float polyBlep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    // Just after the jump the residual runs from -1 up to 0. A saw at phase 0 is therefore -1 -
    // (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

Oscillator::Oscillator(Wave wave, float hz, float startPhase) : wave_(wave), phase_(startPhase) {
    // Wraps any start phase into 0 .. 1, negative ones included: -0.25 becomes 0.75.
    phase_ -= std::floor(phase_);
    setFrequency(hz);
    // Start the triangle on its own waveform instead of at 0, or it carries an offset at first.
    triState_ = phase_ < 0.5f ? -1.0f + 4.0f * phase_ : 3.0f - 4.0f * phase_;
}

void Oscillator::setFrequency(float hz) {
    hz_ = hz;
    // Staying below half a cycle per sample also means the single subtraction in next() is enough
    // to wrap the phase. hz_ keeps the unclamped value.
    step_ = std::clamp(hz / float(SAMPLE_RATE), 0.0f, 0.49f);
}

void Oscillator::setPulseWidth(float width) { width_ = std::clamp(width, 0.05f, 0.95f); }

float Oscillator::next() {
    float t = phase_;
    float out = 0.0f;
    switch (wave_) {
        case Wave::Sine: out = sineTurns(t); break;
        case Wave::Saw: out = 2.0f * t - 1.0f - polyBlep(t, step_); break;
        case Wave::Square:
        case Wave::Triangle: {
            float sq = t < width_ ? 1.0f : -1.0f;
            sq += polyBlep(t, step_);
            float t2 = t - width_;
            // Measures phase from the falling edge at width_, wrapped so that the correction also
            // reaches samples just before that edge.
            t2 -= std::floor(t2);
            sq -= polyBlep(t2, step_);
            if (wave_ == Wave::Square) {
                out = sq;
            } else {
                // Leaky integration of the clean square gives a clean triangle.
                triState_ = step_ * 4.0f * sq + (1.0f - 0.0005f) * triState_;
                out = triState_;
            }
            break;
        }
    }
    phase_ += step_;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return out;
}

float PinkNoise::next() {
    // Paul Kellet's refined filter: white in, pink out within 0.05 dB above 9 Hz.
    float w = rng_.bipolar();
    b0_ = 0.99886f * b0_ + w * 0.0555179f;
    b1_ = 0.99332f * b1_ + w * 0.0750759f;
    b2_ = 0.96900f * b2_ + w * 0.1538520f;
    b3_ = 0.86650f * b3_ + w * 0.3104856f;
    b4_ = 0.55000f * b4_ + w * 0.5329522f;
    b5_ = -0.7616f * b5_ - w * 0.0168980f;
    float pink = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362f;
    // Set after the sum, so b6_ contributes the previous sample's noise.
    b6_ = w * 0.115926f;
    return pink * 0.11f;
}

float BrownNoise::next() {
    y_ = 0.995f * y_ + 0.1f * rng_.bipolar();
    return y_ * 1.6f;
}

// The members are initialised in declaration order, so rng_ is seeded before a_ and b_ draw from
// it.
SmoothRandom::SmoothRandom(uint64_t seed, float rateHz)
    : rng_(seed), step_(rateHz / float(SAMPLE_RATE)), a_(rng_.bipolar()), b_(rng_.bipolar()) {}

float SmoothRandom::next() {
    t_ += step_;
    if (t_ >= 1.0f) {
        // Subtracting 1 keeps the overshoot, so the glide rate does not drift.
        t_ -= 1.0f;
        a_ = b_;
        b_ = rng_.bipolar();
    }
    float s = t_ * t_ * (3.0f - 2.0f * t_);  // smoothstep: no corners, no clicks
    return a_ + (b_ - a_) * s;
}

}  // namespace dravio::synth
