#pragma once
// Delays: a plain line with fractional reads, and a feedback echo with darkening repeats.
#include <vector>

#include "game/audio/synth/biquad.hpp"

namespace dravio::synth {

class DelayLine {
public:
    explicit DelayLine(int maxSamples = 1);
    void write(float x);
    float read(float delaySamples) const;  // linear interpolation, 1 .. max
    float tap(int delaySamples) const;

private:
    std::vector<float> buf_;
    int pos_ = 0;
};

// An echo: delayed copies, each quieter and darker than the last.
class Echo {
public:
    Echo(float seconds, float feedback, float dampHz);
    float process(float x);  // returns the wet signal only

private:
    DelayLine line_;
    int delay_;
    float feedback_;
    OnePole damp_;
};

}  // namespace dravio::synth
