/*
 * Computes levels directly from time, keeping no state between calls, so times may be asked for in
 * any order.
 */
#include "game/audio/synth/envelope.hpp"

#include <algorithm>
#include <cmath>

namespace dravio::synth {

namespace {
constexpr float MIN_EDGE = 0.001f;  // s, shortest attack or release
}

float Adsr::at(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    float a = std::max(attack, MIN_EDGE);
    float r = std::max(release, MIN_EDGE);
    auto heldLevel = [&](float x) {
        if (x < a) return x / a;
        x -= a;
        if (decay <= 0.0f || x >= decay) return sustain;
        float k = x / decay;
        // Falls fast, then eases into sustain: halfway through the decay with sustain 0.7, three
        // quarters of the drop is done, giving 0.775.
        return 1.0f + (sustain - 1.0f) * (1.0f - (1.0f - k) * (1.0f - k));
    };
    if (t < held) return heldLevel(t);
    // Release starts from the level actually reached, so a note let go mid-attack does not jump.
    float start = heldLevel(held);
    float x = (t - held) / r;
    if (x >= 1.0f) return 0.0f;
    return start * (1.0f - x) * (1.0f - x);
}

float Adsr::length(float held) const { return std::max(held, 0.0f) + std::max(release, MIN_EDGE); }

float decayEnv(float t, float attack, float t60) {
    if (t < 0.0f) return 0.0f;
    attack = std::max(attack, MIN_EDGE);
    if (t < attack) return t / attack;
    // 6.9078 is ln(1000), and t60 counts from the end of the attack.
    return std::exp(-6.9078f * (t - attack) / std::max(t60, 1e-4f));
}

float bellEnv(float t, float length, float peakAt) {
    if (t <= 0.0f || t >= length) return 0.0f;
    float x = t / length;
    // Keeps both slopes' divisors above zero.
    peakAt = std::clamp(peakAt, 0.05f, 0.95f);
    float y = x < peakAt ? x / peakAt : (1.0f - x) / (1.0f - peakAt);
    return y * y * (3.0f - 2.0f * y);
}

}  // namespace dravio::synth
