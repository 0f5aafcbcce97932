#pragma once
// Waveshapers. All are odd, pass 0 through 0 and keep small signals nearly untouched, so they
// never add an offset or a click when a sound starts from silence.
#include <cmath>

namespace dravio::synth {

// Smooth saturation; `drive` >= 1 pushes harder, output stays within -1 .. 1.
inline float softClip(float x, float drive = 1.0f) { return std::tanh(x * drive) / std::tanh(drive); }

// Cheap rational tanh-like curve, for per-sample use in dense voices.
inline float fastSat(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

inline float hardClip(float x, float limit = 1.0f) { return x > limit ? limit : (x < -limit ? -limit : x); }

// Folds the wave back on itself past +-1: a harsh, metallic grit for crunches.
inline float foldBack(float x) {
    while (x > 1.0f || x < -1.0f) x = x > 1.0f ? 2.0f - x : -2.0f - x;
    return x;
}

// Uneven saturation (more on one side): the grit of an exhaust or an overdriven amp.
inline float asymSat(float x, float bias) { return fastSat(x + bias) - fastSat(bias); }

}  // namespace dravio::synth
