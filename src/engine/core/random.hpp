#pragma once
// The game's one random generator, seeded once at start-up (--seed).
#include <cstdint>

namespace dravio::Random {

void seed(uint64_t s);
// Whole number in [minInclusive, maxExclusive); returns min when the range is empty.
int range(int minInclusive, int maxExclusive);
// Float in [min, max], both ends included.
float range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float value();

}  // namespace dravio::Random
