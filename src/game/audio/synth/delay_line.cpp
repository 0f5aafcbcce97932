/*
 * Keeps past samples in a ring buffer and feeds them back as an echo.
 */
#include "game/audio/synth/delay_line.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/dsp_constants.hpp"

namespace dravio::synth {

DelayLine::DelayLine(int maxSamples) : buf_(size_t(std::max(maxSamples, 1) + 2), 0.0f) {}

void DelayLine::write(float x) {
    buf_[size_t(pos_)] = x;
    pos_ = (pos_ + 1) % int(buf_.size());
}

// Counts back from the next write slot, so 1 is the newest sample. The clamp stops short of n,
// which would wrap onto that slot.
float DelayLine::tap(int delaySamples) const {
    int n = int(buf_.size());
    delaySamples = std::clamp(delaySamples, 1, n - 1);
    int i = pos_ - delaySamples;
    if (i < 0) i += n;
    return buf_[size_t(i)];
}

float DelayLine::read(float delaySamples) const {
    int n = int(buf_.size());
    // Stops at n - 2 because the blend also taps whole + 1; 2.25 gives 0.75 of tap 2 plus 0.25 of
    // tap 3.
    delaySamples = std::clamp(delaySamples, 1.0f, float(n - 2));
    int whole = int(delaySamples);
    float frac = delaySamples - float(whole);
    return tap(whole) * (1.0f - frac) + tap(whole + 1) * frac;
}

Echo::Echo(float seconds, float feedback, float dampHz)
    : line_(secondsToSamples(seconds) + 1),
      delay_(std::max(1, secondsToSamples(seconds))),
      feedback_(feedback),
      damp_(dampHz) {}

float Echo::process(float x) {
    // Tapped before the write; afterwards the same tap would be one sample younger.
    float wet = line_.tap(delay_);
    line_.write(x + damp_.lowPass(wet) * feedback_);
    return wet;
}

}  // namespace dravio::synth
