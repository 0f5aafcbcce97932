/*
 * Draws from one shared generator with a fixed initial seed, so the same seed and order of calls
 * repeat the same numbers.
 */
#include "engine/core/random.hpp"

#include <random>

namespace dravio::Random {

static std::mt19937_64& gen() {
    static std::mt19937_64 g(12345);
    return g;
}

void seed(uint64_t s) { gen().seed(s); }

int range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // limit is a multiple of span. With span 10, the six draws from limit to UINT64_MAX are
    // redrawn, as they would favour remainders 0 to 5.
    uint64_t r;
    do r = gen()();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1.
    const uint32_t bits = static_cast<uint32_t>(gen()() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace dravio::Random
