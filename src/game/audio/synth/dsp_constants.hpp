#pragma once
// Numbers every part of the synthesizer agrees on, and the one sine every voice uses.
#include <cmath>

namespace dravio::synth {

constexpr int SAMPLE_RATE = 44100;  // Hz, every clip the bank makes
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 6.28318530717959f;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToHz(float note);

// Samples in `seconds`, rounded to the nearest whole sample.
int secondsToSamples(double seconds);

// sin(2 pi * turns), for any number of turns: a polynomial within 4e-6 of the library sine and
// several times faster, which matters in voices that need a few sines per sample (FM).
inline float sineTurns(float turns) {
    float t = turns - std::floor(turns + 0.5f);  // -0.5 .. 0.5
    float x = TWO_PI * t;                        // -pi .. pi
    if (x > 0.5f * PI)
        x = PI - x;  // fold onto -pi/2 .. pi/2, where the series is good
    else if (x < -0.5f * PI)
        x = -PI - x;
    float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6.0f + x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f)))));
}

}  // namespace dravio::synth
