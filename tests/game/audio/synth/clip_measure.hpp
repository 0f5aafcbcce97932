#pragma once
// Measurements the synthesizer tests make on finished clips.
#include <complex>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/pcm_clip.hpp"

namespace dravio::test {

// One channel of an interleaved clip.
std::vector<float> channel(const PcmClip& c, int ch);

float peakOf(const std::vector<float>& x);
float rmsOf(const std::vector<float>& x);

// Jump from the last sample back to the first, against the signal's own sample-to-sample
// changes in the 10 ms either side of that point (their mean and the largest of them).
// A seamless loop jumps no more than the signal itself does there; a click stands far out.
struct Seam {
    float jump;
    float typicalStep;
    float largestStep;
};
Seam loopSeam(const std::vector<float>& x);

// Average power spectrum over Hann-windowed frames of `size` (a power of two); bin k is
// k * sampleRate / size Hz.
std::vector<double> powerSpectrum(const std::vector<float>& x, size_t size);

// Share of the power above `hz` in such a spectrum.
double shareAbove(const std::vector<double>& spectrum, double hz, int sampleRate);

// Mean spectrum in log-spaced bands (dB), for comparing pieces of music.
std::vector<double> bandProfile(const std::vector<float>& x, int sampleRate);

// Pearson correlation of two equally long vectors.
double correlation(const std::vector<double>& a, const std::vector<double>& b);

// Strongest beat period in seconds (0.25 .. 1.2 s) from the onset envelope's autocorrelation.
double beatPeriod(const std::vector<float>& x, int sampleRate);

// Fundamental frequency (Hz) between loHz and hiHz: the shortest lag whose autocorrelation comes
// within 10 % of the best one (so a multiple of the period is not taken for it).
double fundamentalHz(const std::vector<float>& x, int sampleRate, double loHz, double hiHz);

}  // namespace dravio::test
