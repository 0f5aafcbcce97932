#pragma once
// Numbers every part of the synthesizer agrees on.

namespace dravio::synth {

constexpr int SAMPLE_RATE = 44100;          // Hz, every clip the bank makes
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 6.28318530717959f;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToHz(float note);

// Samples in `seconds`, rounded to the nearest whole sample.
int secondsToSamples(double seconds);

}  // namespace dravio::synth
