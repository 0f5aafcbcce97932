/*
 * Shrinks an image step by step until both sides are 1, reading each level from the one before it.
 * The buffer's size is checked once at the entry; halve() then relies on it. taps() works out the
 * sample positions for columns and rows separately, and halve() combines them into a mix of four
 * texels per channel.
 */
#include "engine/render/mip_chain.hpp"

#include <algorithm>
#include <cmath>

namespace dravio {

namespace {

// Where a texel centre of a side `to` long falls on a side `from` long: the texels either side
// of it and the weight of the second.
struct Tap {
    size_t first, second;
    float weight;
};
// Halving 4 to 2 puts the first centre at 0.5, an even mix of texels 0 and 1. An odd side shifts
// the weights: 5 to 2 gives 0.75 (texels 0 and 1, weight 0.75) and 3.25 (texels 3 and 4, weight
// 0.25).
std::vector<Tap> taps(int from, int to) {
    std::vector<Tap> out;
    out.reserve(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        const float at = (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
        const float below = std::floor(at);
        const int a = static_cast<int>(below);
        // Clamping keeps both indices inside the side. With a side of 1, `a + 1` would be 1, past
        // the end, and becomes 0, so both taps read the same texel.
        out.push_back({static_cast<size_t>(std::clamp(a, 0, from - 1)),
                       static_cast<size_t>(std::clamp(a + 1, 0, from - 1)), at - below});
    }
    return out;
}

MipLevel halve(int width, int height, const uint8_t* rgba) {
    MipLevel out;
    // A side already at 1 stays there while the other goes on shrinking: 8 x 1 becomes 4 x 1.
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    const std::vector<Tap> xs = taps(width, out.width), ys = taps(height, out.height);
    const size_t row = static_cast<size_t>(width) * 4;
    uint8_t* dst = out.rgba.data();
    for (const Tap& ty : ys) {
        const uint8_t* top = rgba + ty.first * row;
        const uint8_t* bottom = rgba + ty.second * row;
        for (const Tap& tx : xs)
            for (size_t c = 0; c < 4; ++c) {
                const auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
                // The mixes stay in float and only the final value is rounded, so rounding error
                // is added once per level.
                const float up = lerp(top[tx.first * 4 + c], top[tx.second * 4 + c], tx.weight);
                const float down = lerp(bottom[tx.first * 4 + c], bottom[tx.second * 4 + c], tx.weight);
                *dst++ = static_cast<uint8_t>(std::clamp(std::lround(lerp(up, down, ty.weight)), 0L, 255L));
            }
    }
    return out;
}

}  // namespace

std::vector<MipLevel> smallerMipLevels(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<MipLevel> levels;
    // The sides are widened before multiplying, so a large image cannot overflow int; surplus
    // bytes are accepted and ignored.
    if (width < 1 || height < 1 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return levels;
    int w = width, h = height;
    const uint8_t* above = rgba.data();
    // Ends because a side above 1 shrinks at every step: 5 x 2, then 2 x 1, then 1 x 1.
    while (w > 1 || h > 1) {
        levels.push_back(halve(w, h, above));
        w = levels.back().width;
        h = levels.back().height;
        above = levels.back().rgba.data();  // the vector may move, the level's pixels do not
    }
    return levels;
}

}  // namespace dravio
