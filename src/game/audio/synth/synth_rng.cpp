/*
 * Turns a 64-bit seed into a repeatable stream of numbers; every distribution draws from
 * nextU32(), so adding or reordering draws changes all later values.
 */
#include "game/audio/synth/synth_rng.hpp"

#include <cmath>

namespace dravio::synth {

namespace {
uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// PCG32: small, fast and good enough for audio noise.
SynthRng::SynthRng(uint64_t seed) {
    uint64_t s = seed;
    state_ = splitMix(s);
    // The increment must be odd for the state to run through its full 2^64 period.
    inc_ = splitMix(s) | 1u;
}

uint32_t SynthRng::nextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = uint32_t(old >> 59u);
    // Masking turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// 24 bits fit a float exactly, so the top value is 16777215/16777216, below 1.
float SynthRng::uniform() { return float(nextU32() >> 8) * (1.0f / 16777216.0f); }

float SynthRng::bipolar() { return uniform() * 2.0f - 1.0f; }

float SynthRng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

int SynthRng::rangeInt(int lo, int hiExclusive) {
    // An empty range consumes no draw.
    if (hiExclusive <= lo) return lo;
    return lo + int(nextU32() % uint32_t(hiExclusive - lo));
}

bool SynthRng::chance(float probability) { return uniform() < probability; }

float SynthRng::gaussian() {
    // Box-Muller; the +tiny keeps log away from zero.
    float u1 = uniform() + 1e-7f;
    // With u1 at its 1e-7 minimum, the result peaks near 5.7.
    float u2 = uniform();
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
}

uint64_t seedFromName(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace dravio::synth
