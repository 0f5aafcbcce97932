/*
 * Produces one FM sample per call, running the modulator first because its output shifts the
 * carrier's phase.
 */
#include "game/audio/synth/fm_voice.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/dsp_constants.hpp"

namespace dravio::synth {

FmVoice::FmVoice(const FmPatch& patch, float carrierHz)
    : p_(patch),
      hz_(carrierHz),
      swing_(patch.indexStart - patch.indexEnd),
      fall_(std::exp(-1.0f / (std::max(patch.indexDecay, 1e-4f) * SAMPLE_RATE))) {}

float FmVoice::next() {
    float index = p_.indexEnd + swing_;
    // After indexDecay seconds 1/e of the swing is left: 2.0 falling towards 0.2 has reached about
    // 0.86.
    swing_ *= fall_;
    constexpr float RAD_TO_TURNS = 1.0f / TWO_PI;
    float mod = sineTurns(float(modPhase_) + p_.feedback * lastMod_ * RAD_TO_TURNS);
    lastMod_ = mod;
    float out = sineTurns(float(carPhase_) + index * mod * RAD_TO_TURNS);
    double step = double(hz_) / SAMPLE_RATE;
    carPhase_ += step;
    modPhase_ += step * p_.modRatio;
    // Dropping whole turns leaves the sine unchanged and keeps the float casts precise on long
    // notes.
    carPhase_ -= std::floor(carPhase_);
    modPhase_ -= std::floor(modPhase_);
    return out;
}

}  // namespace dravio::synth
