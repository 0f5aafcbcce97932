#pragma once
// The smaller mipmap levels of an RGBA image, made on the CPU. Each level is half the size of
// the one above (rounded down, never below 1) and each of its texels is the bilinear sample of
// the level above at that texel's centre, edges clamped: what a GPU's own mipmap drawing makes.
// A software rasteriser makes mipmaps by drawing, and the first texture of each kind (the first
// one at all, the first whose side is not a power of two) cost over 100 ms there, mid-run.
#include <cstdint>
#include <vector>

namespace dravio {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the first, 4 bytes a texel
};

// Levels 1 onward (down to 1 x 1) of a `width` x `height` image; none when it is 1 x 1 already
// or not a sound image (a side under 1, or fewer bytes than its size asks for).
std::vector<MipLevel> smallerMipLevels(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace dravio
