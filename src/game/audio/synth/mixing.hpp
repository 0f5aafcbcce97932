#pragma once
// Sample buffers and what is done to whole buffers: mixing, panning, measuring, normalising,
// edge fades and the two ways of closing a loop.
#include <cstddef>
#include <vector>

#include "engine/audio/pcm_clip.hpp"

namespace dravio::synth {

using Mono = std::vector<float>;

struct Stereo {
    Mono l, r;
    explicit Stereo(size_t frames = 0) : l(frames, 0.0f), r(frames, 0.0f) {}
    size_t frames() const { return l.size(); }
    void resize(size_t frames) {
        l.resize(frames, 0.0f);
        r.resize(frames, 0.0f);
    }
};

// Highest level we let any clip reach: about -1 dBFS, headroom for the mixer and resampler.
constexpr float PEAK_CEILING = 0.89f;

// Adds src * gain into dst from sample `offset` on; what falls outside dst is dropped.
void mixInto(Mono& dst, const Mono& src, long offset, float gain = 1.0f);
// Equal-power pan: -1 left, 0 centre, +1 right.
void mixInto(Stereo& dst, const Mono& src, long offset, float gain, float pan);

float peakOf(const Mono& m);
float peakOf(const Stereo& s);
float rmsOf(const Mono& m);
float rmsOf(const Stereo& s);

// Scales so the loudest sample sits exactly at `ceiling` (silence stays silence).
void normalizePeak(Mono& m, float ceiling = PEAK_CEILING);
void normalizePeak(Stereo& s, float ceiling = PEAK_CEILING);

// Removes the average (an offset makes the speaker cone sit off-centre and clicks at stops).
// Safe for loops: unlike a high-pass it treats every sample alike.
void removeMean(Mono& m);

// Short raised-cosine fades at the start and end of a one-shot.
void fadeEdges(Mono& m, float inSeconds, float outSeconds);

// Loop closing for stationary sounds (noise, rain): `m` holds loopLen + fadeLen samples; the
// overhang is cross-faded (equal power) into the start, leaving loopLen samples whose end runs
// straight into their beginning.
void crossfadeLoop(Mono& m, size_t loopLen, size_t fadeLen);

// Loop closing for sequenced sound (music): everything rendered past loopLen (ringing notes,
// echoes, reverb) is added back onto the start, exactly as it sounds when the loop repeats.
void foldTail(Mono& m, size_t loopLen);
void foldTail(Stereo& s, size_t loopLen);

// Runs a stateful per-sample process (a filter) over a loop as if the loop had already been
// playing: it is first run over the last `warmup` samples, and that output thrown away.
template <class F>
void processLoop(Mono& m, F&& f, size_t warmup) {
    if (m.empty()) return;
    warmup = warmup < m.size() ? warmup : m.size();
    for (size_t i = m.size() - warmup; i < m.size(); ++i) (void)f(m[i]);
    for (float& x : m) x = f(x);
}

PcmClip toClip(const Mono& m);
PcmClip toClip(const Stereo& s);

}  // namespace dravio::synth
