#include "game/audio/synth/fm_voice.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/dsp_constants.hpp"

namespace dravio::synth {

FmVoice::FmVoice(const FmPatch& patch, float carrierHz)
    : p_(patch), hz_(carrierHz), swing_(patch.indexStart - patch.indexEnd),
      fall_(std::exp(-1.0f / (std::max(patch.indexDecay, 1e-4f) * SAMPLE_RATE))) {}

float FmVoice::next() {
    float index = p_.indexEnd + swing_;
    swing_ *= fall_;
    float mod = std::sin(float(TWO_PI * modPhase_) + p_.feedback * lastMod_);
    lastMod_ = mod;
    float out = std::sin(float(TWO_PI * carPhase_) + index * mod);
    double step = double(hz_) / SAMPLE_RATE;
    carPhase_ += step;
    modPhase_ += step * p_.modRatio;
    carPhase_ -= std::floor(carPhase_);
    modPhase_ -= std::floor(modPhase_);
    return out;
}

}  // namespace dravio::synth
