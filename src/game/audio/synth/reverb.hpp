#pragma once
// A stereo room: parallel damped combs into series all-passes per side, the two sides tuned
// slightly apart so a mono send comes back wide.
#include <vector>

namespace dravio::synth {

class Reverb {
public:
    // roomSize 0..1 (longer tail), damping 0..1 (darker tail), width 0..1.
    Reverb(float roomSize, float damping, float width = 1.0f);
    void process(float in, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> buf;
        int pos = 0;
        float store = 0.0f;
        float process(float x, float feedback, float damp);
    };
    struct AllPass {
        std::vector<float> buf;
        int pos = 0;
        float process(float x);
    };
    std::vector<Comb> combL_, combR_;
    std::vector<AllPass> apL_, apR_;
    float feedback_, damp_, wet1_, wet2_;
};

}  // namespace dravio::synth
