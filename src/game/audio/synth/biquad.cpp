/*
 * Works out filter coefficients from musical settings and runs the sweep filter sample by sample.
 * Biquad::set and OnePole::setCutoff turn hertz into the numbers that the inline calls in the
 * header apply to the signal. Setting a filter leaves its memory alone, so a retune carries on
 * from the running signal. SweepFilter's band and high outputs belong to its latest lowPass call,
 * so that call comes first for each sample.
 */
#include "game/audio/synth/biquad.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/dsp_constants.hpp"

namespace dravio::synth {

void Biquad::set(FilterType type, float hz, float q, float gainDb) {
    // Staying above 0 and below half the sample rate keeps sin(w0) positive; with q at least 0.05,
    // alpha is then positive and finite.
    hz = std::clamp(hz, 5.0f, 0.49f * SAMPLE_RATE);
    q = std::max(q, 0.05f);
    double w0 = 2.0 * 3.141592653589793 * hz / SAMPLE_RATE;
    double cw = std::cos(w0), sw = std::sin(w0);
    double alpha = sw / (2.0 * q);
    // A is the square root of the linear gain, since peak and shelves apply it twice: 12 dB gives
    // A = 1.995 and a gain of A * A = 3.98.
    double A = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case FilterType::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case FilterType::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case FilterType::BandPass:  // 0 dB at the centre
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case FilterType::Notch:
            b0 = 1;
            b1 = -2 * cw;
            b2 = 1;
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
            break;
        case FilterType::Peak:
            b0 = 1 + alpha * A;
            b1 = -2 * cw;
            b2 = 1 - alpha * A;
            a0 = 1 + alpha / A;
            a1 = -2 * cw;
            a2 = 1 - alpha / A;
            break;
        case FilterType::LowShelf: {
            double s = 2 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1) - (A - 1) * cw + s);
            b1 = 2 * A * ((A - 1) - (A + 1) * cw);
            b2 = A * ((A + 1) - (A - 1) * cw - s);
            a0 = (A + 1) + (A - 1) * cw + s;
            a1 = -2 * ((A - 1) + (A + 1) * cw);
            a2 = (A + 1) + (A - 1) * cw - s;
            break;
        }
        case FilterType::HighShelf: {
            double s = 2 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1) + (A - 1) * cw + s);
            b1 = -2 * A * ((A - 1) + (A + 1) * cw);
            b2 = A * ((A + 1) + (A - 1) * cw - s);
            a0 = (A + 1) - (A - 1) * cw + s;
            a1 = 2 * ((A - 1) - (A + 1) * cw);
            a2 = (A + 1) - (A - 1) * cw - s;
            break;
        }
    }
    // Dividing by a0 makes the feedback form in process() valid, as it assumes a0 is 1.
    b0_ = float(b0 / a0);
    b1_ = float(b1 / a0);
    b2_ = float(b2 / a0);
    a1_ = float(a1 / a0);
    a2_ = float(a2 / a0);
}

void SweepFilter::set(float hz, float resonance) {
    hz = std::clamp(hz, 10.0f, 0.45f * SAMPLE_RATE);
    g_ = std::tan(PI * hz / SAMPLE_RATE);
    // Damping falls as resonance rises: 0 gives 2, 0.98 gives 0.04. The upper clamp keeps it above
    // zero, so ringing still dies away.
    k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
}

float SweepFilter::lowPass(float x) {
    // Trapezoidal state-variable filter (zero-delay feedback).
    float a1 = 1.0f / (1.0f + g_ * (g_ + k_));
    float a2 = g_ * a1;
    float a3 = g_ * a2;
    float v3 = x - ic2_;
    float v1 = a1 * ic1_ + a2 * v3;
    float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Both outputs must be solved from the old states before either state moves on.
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    band_ = v1;
    high_ = x - k_ * v1 - v2;
    return v2;
}

void OnePole::setCutoff(float hz) {
    hz = std::clamp(hz, 0.1f, 0.49f * SAMPLE_RATE);
    // Share of the gap to the input closed per sample: 1000 Hz gives about 0.133.
    a_ = 1.0f - std::exp(-TWO_PI * hz / SAMPLE_RATE);
}

}  // namespace dravio::synth
