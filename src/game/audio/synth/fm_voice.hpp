#pragma once
// Two-operator FM: a modulator bends the phase of a carrier. Bells, electric pianos, metallic
// clanks and plucked basses all come from the ratio and from how the index falls over time.
namespace dravio::synth {

struct FmPatch {
    float modRatio = 1.0f;    // modulator frequency / carrier frequency
    float indexStart = 2.0f;  // modulation index at note-on (brightness)
    float indexEnd = 0.2f;    // index it decays towards
    float indexDecay = 0.3f;  // s, time constant of that fall
    float feedback = 0.0f;    // modulator self-feedback 0..1 (adds saw-like edge)
};

class FmVoice {
public:
    FmVoice(const FmPatch& patch, float carrierHz);
    void setFrequency(float hz) { hz_ = hz; }
    float next();  // one sample at amplitude 1; the caller applies the level envelope

private:
    FmPatch p_;
    float hz_;
    double carPhase_ = 0.0, modPhase_ = 0.0;
    float swing_;  // index above its end value, falling every sample
    float fall_;   // per-sample factor of that fall
    float lastMod_ = 0.0f;
};

}  // namespace dravio::synth
