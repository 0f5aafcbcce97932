#pragma once
// Anti-aliased shape images the sprites are drawn with, so that buttons, round pedals and the
// steering-wheel ring look clean without any image files. Images are made on first use in a few
// fixed sizes (the smallest one at least as large as asked for, so they are never magnified
// much nor minified more than 1.5 times) and kept for the life of the program.
#include <memory>

#include "engine/render/ui_draw_list.hpp"

namespace dravio::ui_shapes {

// A white disc filling a square image at least `diameterPx` wide; coverage in alpha.
std::shared_ptr<const UiImage> disc(float diameterPx);
// A white ring: the outer edge touches the image's edge, the band is `thickness` of the outer
// radius thick (0..1; 1 is a full disc). Thickness is kept to 1/64 steps.
std::shared_ptr<const UiImage> ring(float diameterPx, float thickness);

// The image side chosen for a requested on-screen size (exposed for tests).
int bucketSize(float px);
// Number of images made so far.
size_t cachedCount();

}  // namespace dravio::ui_shapes
