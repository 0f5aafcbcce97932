#pragma once
// Additive synthesis: a sum of sine partials. When every partial's frequency is a whole number
// of cycles over the buffer, the result is an exact loop with no seam at all.
#include <vector>

#include "game/audio/synth/mixing.hpp"

namespace dravio::synth {

struct Partial {
    double hz;
    float amp;
    float phase;  // radians
};

// Adds the partials into `out` (its current length); partials at or above Nyquist are skipped.
void addPartials(Mono& out, const std::vector<Partial>& partials);

// The frequency nearest `hz` that makes a whole number of cycles in `samples` samples.
double loopFrequency(double hz, size_t samples);

}  // namespace dravio::synth
