/*
 * Reduces audio samples to plain numbers that tests can compare with limits. An interleaved clip
 * goes through channel() first, since the other sample-based functions treat their input as a
 * single channel. Frequency questions go through powerSpectrum(), whose result shareAbove() takes
 * as input and bandProfile() computes for itself, while beatPeriod() and fundamentalHz() stay in
 * the time domain and search for the lag at which the signal best matches itself. No state is kept
 * between calls.
 */
#include "clip_measure.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace dravio::test {

std::vector<float> channel(const PcmClip& c, int ch) {
    std::vector<float> out;
    if (c.channels <= 0) return out;
    out.reserve(c.samples.size() / size_t(c.channels));
    // In a stereo clip, channel 1 takes samples 1, 3, 5 and so on, so ch has to lie between 0 and
    // channels - 1.
    for (size_t i = size_t(ch); i < c.samples.size(); i += size_t(c.channels)) out.push_back(c.samples[i]);
    return out;
}

float peakOf(const std::vector<float>& x) {
    float p = 0.0f;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

float rmsOf(const std::vector<float>& x) {
    // Summed in double, because a float total would lose small squares over a long clip.
    double a = 0.0;
    for (float v : x) a += double(v) * v;
    return x.empty() ? 0.0f : float(std::sqrt(a / double(x.size())));
}

Seam loopSeam(const std::vector<float>& x) {
    if (x.size() < 2) return {0.0f, 0.0f, 0.0f};
    // The signal's own steps right around the loop point (10 ms either side).
    const size_t span = std::min<size_t>(441, x.size() / 2);
    double sum = 0.0;
    float largest = 0.0f;
    size_t count = 0;
    auto step = [&](size_t i) {
        float d = std::fabs(x[i] - x[i - 1]);
        sum += d;
        largest = std::max(largest, d);
        ++count;
    };
    // The two runs stop at the ends of the clip, so the wrap from last to first sample never
    // enters the statistics it is compared with. With 44100 samples each run covers 440 steps.
    for (size_t i = 1; i < span; ++i) step(i);
    for (size_t i = x.size() - span + 1; i < x.size(); ++i) step(i);
    // Clips of two or three samples give no steps at all; the max() then avoids dividing by zero.
    return {std::fabs(x.front() - x.back()), float(sum / double(std::max<size_t>(count, 1))), largest};
}

namespace {
// In-place radix-2 transform; the length must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Reorders the input by bit-reversed index, as the butterflies below expect; j counts upwards
    // with its carry running from the top bit down. For n = 8, index 1 swaps with 4 and 3 with 6.
    // The i < j test keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        double ang = -2.0 * M_PI / double(len);
        std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}
}  // namespace

std::vector<double> powerSpectrum(const std::vector<float>& x, size_t size) {
    std::vector<double> acc(size / 2, 0.0);
    int frames = 0;
    std::vector<std::complex<double>> buf(size);
    // Frames overlap by half, so samples faded by one window's edge count fully in its neighbour.
    // A tail shorter than a frame is ignored, and input shorter than one frame yields all zeros.
    for (size_t start = 0; start + size <= x.size(); start += size / 2) {
        for (size_t i = 0; i < size; ++i) {
            double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(size));
            buf[i] = x[start + i] * w;
        }
        fft(buf);
        for (size_t k = 0; k < size / 2; ++k) acc[k] += std::norm(buf[k]);
        ++frames;
    }
    if (frames > 0)
        for (double& v : acc) v /= frames;
    return acc;
}

double shareAbove(const std::vector<double>& spectrum, double hz, int sampleRate) {
    double total = 0.0, above = 0.0;
    // The spectrum holds only half the frame's bins, hence the doubling: 2048 bins at 44100 Hz are
    // about 10.8 Hz apart.
    double binHz = double(sampleRate) / double(spectrum.size() * 2);
    for (size_t k = 0; k < spectrum.size(); ++k) {
        total += spectrum[k];
        if (double(k) * binHz > hz) above += spectrum[k];
    }
    return total > 0.0 ? above / total : 0.0;
}

std::vector<double> bandProfile(const std::vector<float>& x, int sampleRate) {
    const size_t size = 4096;
    std::vector<double> s = powerSpectrum(x, size);
    double binHz = double(sampleRate) / double(size);
    std::vector<double> bands;
    for (double lo = 40.0; lo < 16000.0; lo *= 1.26) {  // third-octave bands
        // The tiny floor keeps log10 finite; a band without power reads -120 dB.
        double p = 1e-12;
        for (size_t k = 0; k < s.size(); ++k) {
            double f = double(k) * binHz;
            if (f >= lo && f < lo * 1.26) p += s[k];
        }
        bands.push_back(10.0 * std::log10(p));
    }
    return bands;
}

// Removing the means makes a constant offset irrelevant, so two band profiles differing only in
// loudness still score about 1. If either input is flat, the result is 1.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= double(n);
    mb /= double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 1.0;
}

double beatPeriod(const std::vector<float>& x, int sampleRate) {
    // Onset envelope: rise in energy per 5 ms hop.
    const size_t hop = size_t(sampleRate / 200);
    std::vector<double> energy;
    for (size_t i = 0; i + hop <= x.size(); i += hop) {
        double e = 0.0;
        for (size_t j = 0; j < hop; ++j) e += double(x[i + j]) * x[i + j];
        // The logarithm compresses loud hops, so one big hit does not outweigh the regular ones.
        energy.push_back(std::log1p(e * 1000.0));
    }
    std::vector<double> onset(energy.size(), 0.0);
    for (size_t i = 1; i < energy.size(); ++i) onset[i] = std::max(0.0, energy[i] - energy[i - 1]);
    double mean = 0.0;
    for (double v : onset) mean += v;
    mean /= double(onset.size());
    // Without this, the envelope's constant part would add to the score at every lag and blur the
    // beat.
    for (double& v : onset) v -= mean;
    double best = 0.0, bestLag = 0.0;
    for (size_t lag = 50; lag <= 240; ++lag) {  // 0.25 .. 1.2 s
        double acc = 0.0;
        for (size_t i = lag; i < onset.size(); ++i) acc += onset[i] * onset[i - lag];
        if (acc > best) {
            best = acc;
            bestLag = double(lag);
        }
    }
    // At 44100 Hz a hop is 220 samples, so a beat every 0.5 s peaks at lag 100 and returns about
    // 0.499. The result is 0 if no lag correlates positively.
    return bestLag * double(hop) / double(sampleRate);
}

double fundamentalHz(const std::vector<float>& x, int sampleRate, double loHz, double hiHz) {
    auto minLag = size_t(double(sampleRate) / hiHz);
    auto maxLag = size_t(double(sampleRate) / loHz);
    size_t n = std::min(x.size(), size_t(sampleRate));  // one second is plenty
    if (n <= maxLag) return 0.0;
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0.0;
    for (size_t lag = minLag; lag <= maxLag; ++lag) {
        double acc = 0.0;
        for (size_t i = 0; i + lag < n; ++i) acc += double(x[i]) * x[i + lag];
        // Dividing by the number of pairs keeps long lags, which have fewer of them, comparable
        // with short ones.
        r[lag] = acc / double(n - lag);
        best = std::max(best, r[lag]);
    }
    // Requiring a local maximum avoids stopping on the rising side of a peak. A 220 Hz tone at
    // 44100 Hz peaks near lags 200 and 401; the first is taken, giving 220.5 Hz. The end lags lack
    // a neighbour and cannot be chosen.
    for (size_t lag = minLag + 1; lag < maxLag; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
            return double(sampleRate) / double(lag);
    return 0.0;
}

}  // namespace dravio::test
