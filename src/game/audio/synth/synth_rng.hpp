#pragma once
// The synthesizer's own random numbers. Every clip seeds one of these from its own asset path, so
// a clip never depends on the game's seed, on the order clips are made in, or on another clip.
#include <cstdint>
#include <string_view>

namespace dravio::synth {

class SynthRng {
public:
    explicit SynthRng(uint64_t seed);

    uint32_t nextU32();
    float uniform();                        // [0, 1)
    float bipolar();                        // [-1, 1)
    float range(float lo, float hi);        // [lo, hi)
    int rangeInt(int lo, int hiExclusive);  // lo when the range is empty
    bool chance(float probability);
    float gaussian();  // mean 0, deviation 1

private:
    uint64_t state_;
    uint64_t inc_;
};

// FNV-1a of a name, for seeding a generator from an asset path or a song name.
uint64_t seedFromName(std::string_view name);

}  // namespace dravio::synth
