/*
 * Sends one mono sample through separate left and right banks, each with eight parallel combs
 * summed into four all-passes in series, then blends the sides by width. The delay lines keep
 * their contents between calls, so samples must arrive in order, and silence must be fed in after
 * the input ends for the tail to come out.
 */
#include "game/audio/synth/reverb.hpp"

#include <algorithm>

namespace dravio::synth {

namespace {
// Mutually prime delays in samples at 44.1 kHz; the right side is offset by a few samples.
constexpr int COMB_TUNING[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int ALLPASS_TUNING[] = {556, 441, 341, 225};
constexpr int STEREO_SPREAD = 23;
constexpr float INPUT_GAIN = 0.015f;
}  // namespace

float Reverb::Comb::process(float x, float feedback, float damp) {
    float y = buf[size_t(pos)];
    store = y * (1.0f - damp) + store * damp;
    // The low-passed copy goes back in, so highs fade faster than lows on each round. feedback_ is
    // at most 0.98, so the tail decays.
    buf[size_t(pos)] = x + store * feedback;
    if (++pos >= int(buf.size())) pos = 0;
    return y;
}

float Reverb::AllPass::process(float x) {
    float b = buf[size_t(pos)];
    buf[size_t(pos)] = x + b * 0.5f;
    if (++pos >= int(buf.size())) pos = 0;
    return b - x;
}

Reverb::Reverb(float roomSize, float damping, float width) {
    roomSize = std::clamp(roomSize, 0.0f, 1.0f);
    feedback_ = 0.7f + 0.28f * roomSize;
    damp_ = std::clamp(damping, 0.0f, 1.0f) * 0.4f;
    width = std::clamp(width, 0.0f, 1.0f);
    // Width 1 gives gains 1 and 0, keeping the sides apart; width 0 gives 0.5 and 0.5, the same
    // signal on both.
    wet1_ = 0.5f * (1.0f + width);
    wet2_ = 0.5f * (1.0f - width);
    for (int t : COMB_TUNING) {
        combL_.push_back({std::vector<float>(size_t(t), 0.0f)});
        combR_.push_back({std::vector<float>(size_t(t + STEREO_SPREAD), 0.0f)});
    }
    for (int t : ALLPASS_TUNING) {
        apL_.push_back({std::vector<float>(size_t(t), 0.0f)});
        apR_.push_back({std::vector<float>(size_t(t + STEREO_SPREAD), 0.0f)});
    }
}

void Reverb::process(float in, float& outL, float& outR) {
    float x = in * INPUT_GAIN;
    float l = 0.0f, r = 0.0f;
    for (size_t i = 0; i < combL_.size(); ++i) {
        l += combL_[i].process(x, feedback_, damp_);
        r += combR_[i].process(x, feedback_, damp_);
    }
    for (size_t i = 0; i < apL_.size(); ++i) {
        l = apL_[i].process(l);
        r = apR_[i].process(r);
    }
    outL = l * wet1_ + r * wet2_;
    outR = r * wet1_ + l * wet2_;
}

}  // namespace dravio::synth
