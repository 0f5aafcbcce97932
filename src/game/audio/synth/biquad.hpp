#pragma once
// Second-order filters (the usual cookbook shapes) and a one-pole smoother.
namespace dravio::synth {

enum class FilterType { LowPass, HighPass, BandPass, Notch, Peak, LowShelf, HighShelf };

class Biquad {
public:
    Biquad() = default;
    Biquad(FilterType type, float hz, float q, float gainDb = 0.0f) { set(type, hz, q, gainDb); }

    // Cutoff or centre in Hz (kept below Nyquist), q the resonance, gainDb for peak and shelves.
    void set(FilterType type, float hz, float q, float gainDb = 0.0f);
    float process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void reset() { z1_ = z2_ = 0.0f; }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// Resonant low-pass whose cutoff may move every sample (filter sweeps, synth voices).
// State-variable form: stable under fast modulation, unlike a biquad recomputed on the fly.
class SweepFilter {
public:
    void set(float hz, float resonance);  // resonance 0 (none) .. 0.95 (near self-oscillation)
    float lowPass(float x);               // one sample in; low-pass out
    float bandPass() const { return band_; }
    float highPass() const { return high_; }

private:
    float g_ = 0.1f, k_ = 2.0f;
    float ic1_ = 0, ic2_ = 0;
    float band_ = 0, high_ = 0;
};

class OnePole {
public:
    explicit OnePole(float hz = 1000.0f) { setCutoff(hz); }
    void setCutoff(float hz);
    float lowPass(float x) { return y_ += a_ * (x - y_); }
    float highPass(float x) { return x - lowPass(x); }

private:
    float a_ = 0.1f;
    float y_ = 0.0f;
};

}  // namespace dravio::synth
