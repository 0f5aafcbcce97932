#include "game/audio/synth/partials.hpp"

#include <cmath>

#include "game/audio/synth/dsp_constants.hpp"

namespace dravio::synth {

void addPartials(Mono& out, const std::vector<Partial>& partials) {
    const size_t n = out.size();
    for (const Partial& p : partials) {
        if (p.hz <= 0.0 || p.hz >= 0.5 * SAMPLE_RATE || p.amp == 0.0f) continue;
        // Rotating phasor: one complex multiply per sample instead of a sine. It is
        // re-seeded from an exact sine every block so rounding never drifts.
        const double w = 2.0 * 3.141592653589793 * p.hz / SAMPLE_RATE;
        const double cw = std::cos(w), sw = std::sin(w);
        constexpr size_t BLOCK = 1024;
        for (size_t start = 0; start < n; start += BLOCK) {
            double ph = p.phase + w * double(start);
            double re = std::cos(ph), im = std::sin(ph);
            size_t end = std::min(n, start + BLOCK);
            for (size_t i = start; i < end; ++i) {
                out[i] += p.amp * float(im);
                double nre = re * cw - im * sw;
                im = re * sw + im * cw;
                re = nre;
            }
        }
    }
}

double loopFrequency(double hz, size_t samples) {
    double base = double(SAMPLE_RATE) / double(samples);
    double k = std::max(1.0, std::round(hz / base));
    return k * base;
}

}  // namespace dravio::synth
