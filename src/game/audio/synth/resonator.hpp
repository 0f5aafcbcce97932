#pragma once
// One ringing mode of a struck object (a panel, a bell, a glass shard): a two-pole resonator that
// rings at `hz` and dies away by 60 dB in `t60` seconds. Many of them make metal and glass.
#include <algorithm>
#include <cmath>

#include "game/audio/synth/dsp_constants.hpp"

namespace dravio::synth {

class Resonator {
public:
    Resonator(float hz, float t60) {
        float r = std::exp(-6.9078f / (std::max(t60, 1e-3f) * SAMPLE_RATE));
        float w = TWO_PI * std::min(hz, 0.45f * SAMPLE_RATE) / SAMPLE_RATE;
        c1_ = 2.0f * r * std::cos(w);
        c2_ = -r * r;
        gain_ = (1.0f - r * r) * 0.5f;  // roughly level-matched across frequencies
    }
    float process(float x) {
        float y = gain_ * x + c1_ * y1_ + c2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float c1_, c2_, gain_;
    float y1_ = 0.0f, y2_ = 0.0f;
};

}  // namespace dravio::synth
