/*
 * Works on plain float buffers in place, from adding notes into a mix to handing the result over
 * as a clip. Levels may exceed 1 while summing because nothing here clips; normalizePeak brings
 * them back to a ceiling. The loop closers shorten the buffer to loopLen, so they have to run
 * after everything that rings past that point has been mixed in.
 */
#include "game/audio/synth/mixing.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/dsp_constants.hpp"

namespace dravio::synth {

// Both ends are clipped up front. With offset -30 reading starts at src[30] and lands on dst[0];
// an offset beyond dst gives end <= begin and nothing is added.
void mixInto(Mono& dst, const Mono& src, long offset, float gain) {
    long n = long(dst.size());
    long begin = std::max(0L, -offset);
    long end = std::min(long(src.size()), n - offset);
    for (long i = begin; i < end; ++i) dst[size_t(i + offset)] += src[size_t(i)] * gain;
}

void mixInto(Stereo& dst, const Mono& src, long offset, float gain, float pan) {
    // Maps pan to an angle from 0 to PI/2. The factor of root two makes the centre unity:
    // cos(PI/4) * 1.414 = 1, while a hard side gets 1.414 and the other 0.
    float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * PI;
    float gl = std::cos(a) * gain * 1.41421356f;
    float gr = std::sin(a) * gain * 1.41421356f;
    long n = long(dst.frames());
    long begin = std::max(0L, -offset);
    long end = std::min(long(src.size()), n - offset);
    for (long i = begin; i < end; ++i) {
        dst.l[size_t(i + offset)] += src[size_t(i)] * gl;
        dst.r[size_t(i + offset)] += src[size_t(i)] * gr;
    }
}

float peakOf(const Mono& m) {
    float p = 0.0f;
    for (float x : m) p = std::max(p, std::fabs(x));
    return p;
}

float peakOf(const Stereo& s) { return std::max(peakOf(s.l), peakOf(s.r)); }

float rmsOf(const Mono& m) {
    if (m.empty()) return 0.0f;
    double acc = 0.0;
    for (float x : m) acc += double(x) * x;
    return float(std::sqrt(acc / double(m.size())));
}

float rmsOf(const Stereo& s) {
    float a = rmsOf(s.l), b = rmsOf(s.r);
    return std::sqrt(0.5f * (a * a + b * b));
}

void normalizePeak(Mono& m, float ceiling) {
    float p = peakOf(m);
    if (p <= 1e-9f) return;
    float g = ceiling / p;
    for (float& x : m) x *= g;
}

// One gain for both channels keeps the stereo balance.
void normalizePeak(Stereo& s, float ceiling) {
    float p = peakOf(s);
    if (p <= 1e-9f) return;
    float g = ceiling / p;
    for (float& x : s.l) x *= g;
    for (float& x : s.r) x *= g;
}

void removeMean(Mono& m) {
    if (m.empty()) return;
    double acc = 0.0;
    for (float x : m) acc += x;
    auto mean = float(acc / double(m.size()));
    for (float& x : m) x -= mean;
}

void fadeEdges(Mono& m, float inSeconds, float outSeconds) {
    size_t n = m.size();
    auto fin = std::min(n, size_t(std::max(0, secondsToSamples(inSeconds))));
    auto fout = std::min(n, size_t(std::max(0, secondsToSamples(outSeconds))));
    for (size_t i = 0; i < fin; ++i) m[i] *= 0.5f - 0.5f * std::cos(PI * float(i) / float(fin));
    for (size_t i = 0; i < fout; ++i) m[n - 1 - i] *= 0.5f - 0.5f * std::cos(PI * float(i) / float(fout));
}

void crossfadeLoop(Mono& m, size_t loopLen, size_t fadeLen) {
    fadeLen = std::min({fadeLen, loopLen, m.size() > loopLen ? m.size() - loopLen : 0});
    for (size_t i = 0; i < fadeLen; ++i) {
        float a = 0.5f * PI * float(i) / float(fadeLen);
        // At i = 0 the result is m[loopLen], the sample that originally followed the loop's last
        // one, which hides the seam.
        m[i] = m[i] * std::sin(a) + m[loopLen + i] * std::cos(a);
    }
    m.resize(loopLen);
}

void foldTail(Mono& m, size_t loopLen) {
    if (loopLen == 0) return;
    // The modulo lets a tail longer than the loop wrap repeatedly: with loopLen 4, samples 4 and 8
    // both land on 0.
    for (size_t i = loopLen; i < m.size(); ++i) m[i % loopLen] += m[i];
    m.resize(loopLen);
}

void foldTail(Stereo& s, size_t loopLen) {
    foldTail(s.l, loopLen);
    foldTail(s.r, loopLen);
}

PcmClip toClip(const Mono& m) {
    PcmClip c;
    c.sampleRate = SAMPLE_RATE;
    c.channels = 1;
    c.samples = m;
    return c;
}

PcmClip toClip(const Stereo& s) {
    PcmClip c;
    c.sampleRate = SAMPLE_RATE;
    c.channels = 2;
    c.samples.resize(s.frames() * 2);
    for (size_t i = 0; i < s.frames(); ++i) {
        c.samples[2 * i] = s.l[i];
        c.samples[2 * i + 1] = s.r[i];
    }
    return c;
}

}  // namespace dravio::synth
