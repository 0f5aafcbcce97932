/*
 * Draws white discs and rings into RGBA images and keeps them in a map keyed by image side and
 * thickness step. Requests are rounded before the lookup, the size to a fixed side and the
 * thickness to a 64th, so that similar requests share one image. A disc is simply a ring at the
 * full 64 steps, where the hole vanishes.
 */
#include "engine/ui/ui_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace dravio::ui_shapes {

namespace {

// Image sides, pixels; consecutive sizes are at most 1.5 apart.
constexpr int kSizes[] = {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512};
constexpr int kThicknessSteps = 64;

std::map<std::pair<int, int>, std::shared_ptr<const UiImage>>& cache() {
    static std::map<std::pair<int, int>, std::shared_ptr<const UiImage>> c;
    return c;
}

// Coverage of a pixel by the band inner..outer (radii in pixels), with a one-pixel soft edge.
float bandCoverage(float d, float inner, float outer) {
    // The ramp is centred on the radius: with outer 7.5, a distance of 7 gives 1, 7.5 gives 0.5
    // and 8 gives 0.
    const float out = std::clamp(outer - d + 0.5f, 0.f, 1.f);
    // Without a hole the inner ramp is skipped; it would leave the centre of a disc at half
    // coverage.
    const float in = inner <= 0.f ? 1.f : std::clamp(d - inner + 0.5f, 0.f, 1.f);
    return out * in;
}

std::shared_ptr<const UiImage> make(int side, int thicknessStep) {
    auto img = std::make_shared<UiImage>();
    img->width = img->height = side;
    img->id = UiImage::nextId();
    // Everything starts opaque white and the loop rewrites alpha alone, so the colour stays white
    // under the soft edge.
    img->rgba.assign(static_cast<size_t>(side) * side * 4, 255);
    const float c = side * 0.5f;
    const float outer = c - 0.5f;  // the soft edge ends on the image border
    // Side 64 at step 16 gives outer 31.5 and inner 31.5 * 0.75 = 23.625.
    const float inner = thicknessStep >= kThicknessSteps ? 0.f : outer * (1.f - float(thicknessStep) / kThicknessSteps);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // 4 samples per pixel smooth the edge beyond the one-pixel ramp.
            float cov = 0.f;
            for (int s = 0; s < 4; ++s) {
                // Bit 0 of s picks the column and bit 1 the row, at 0.25 or 0.75 of the pixel.
                const float sx = x + 0.25f + 0.5f * (s & 1), sy = y + 0.25f + 0.5f * (s >> 1);
                cov += bandCoverage(std::hypot(sx - c, sy - c), inner, outer);
            }
            img->rgba[(static_cast<size_t>(y) * side + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(cov * 0.25f * 255.f));
        }
    }
    return img;
}

std::shared_ptr<const UiImage> get(float px, int thicknessStep) {
    const int side = bucketSize(px);
    auto& c = cache();
    auto key = std::make_pair(side, thicknessStep);
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    auto img = make(side, thicknessStep);
    c.emplace(key, img);
    return img;
}

}  // namespace

int bucketSize(float px) {
    for (int s : kSizes)
        if (static_cast<float>(s) >= px) return s;
    // A request above 512 gets the 512 image, which is then magnified.
    return kSizes[std::size(kSizes) - 1];
}

std::shared_ptr<const UiImage> disc(float diameterPx) { return get(diameterPx, kThicknessSteps); }

std::shared_ptr<const UiImage> ring(float diameterPx, float thickness) {
    // A thickness of 0.2 becomes 12.8, so step 13. The lower bound of 1 keeps a band even for zero
    // thickness.
    const int step = std::clamp(static_cast<int>(std::lround(thickness * kThicknessSteps)), 1, kThicknessSteps);
    return get(diameterPx, step);
}

size_t cachedCount() { return cache().size(); }

}  // namespace dravio::ui_shapes
