#pragma once
// Band-limited oscillators and noise sources.
//
// Saw and pulse use polyBLEP corrections so bright notes stay clean high up the keyboard; the
// triangle is built from the corrected square, so it is clean too.
#include "game/audio/synth/synth_rng.hpp"

namespace dravio::synth {

enum class Wave { Sine, Saw, Square, Triangle };

class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, float hz = 440.0f, float startPhase = 0.0f);

    void setFrequency(float hz);      // may change every sample (vibrato, sweeps)
    void setPulseWidth(float width);  // 0.05 .. 0.95, square only
    float frequency() const { return hz_; }
    float next();  // one sample, about -1 .. 1

private:
    Wave wave_;
    float hz_ = 440.0f;
    float phase_ = 0.0f;  // 0 .. 1
    float step_ = 0.0f;   // cycles per sample
    float width_ = 0.5f;
    float triState_ = 0.0f;
};

// One sample of the polyBLEP residual for a discontinuity at phase 0; t in [0,1), dt = step.
float polyBlep(float t, float dt);

class WhiteNoise {
public:
    explicit WhiteNoise(uint64_t seed) : rng_(seed) {}
    float next() { return rng_.bipolar(); }

private:
    SynthRng rng_;
};

// -3 dB per octave, the natural colour of wind, rain and tyre roar.
class PinkNoise {
public:
    explicit PinkNoise(uint64_t seed) : rng_(seed) {}
    float next();

private:
    SynthRng rng_;
    float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
};

// -6 dB per octave (leaky random walk): rumble, thunder.
class BrownNoise {
public:
    explicit BrownNoise(uint64_t seed) : rng_(seed) {}
    float next();

private:
    SynthRng rng_;
    float y_ = 0;
};

// Random values that glide smoothly from one to the next `rateHz` times a second: pitch wander,
// slow level changes.
class SmoothRandom {
public:
    SmoothRandom(uint64_t seed, float rateHz);
    float next();  // -1 .. 1

private:
    SynthRng rng_;
    float step_;
    float t_ = 0.0f;
    float a_, b_;
};

}  // namespace dravio::synth
