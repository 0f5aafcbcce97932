/*
 * Scales its object evenly in x and y so that a block of a given design size fits the screen. The
 * scale is worked out again from the current screen size at start and on each update, so a resized
 * or turned screen is followed without any event.
 */
#include "engine/ui/ui_fit.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_root.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(UiFit);

void UiFit::fields(FieldVisitor& v) {
    // scaleFor divides by this, so it must stay above 0.
    v("designWidth", designWidth).unit("UI units").range(1, 100000).about("width the block needs");
    v("designHeight", designHeight).unit("UI units").range(1, 100000).about("height the block needs");
    v("portraitDesignWidth", portraitDesignWidth)
        .unit("UI units")
        .range(0, 100000)
        .about("width needed on a screen taller than wide; 0 the same as designWidth");
    v("portraitDesignHeight", portraitDesignHeight)
        .unit("UI units")
        .range(0, 100000)
        .about("height needed on a screen taller than wide; 0 the same as designHeight");
    v("margin", margin).unit("UI units").range(0, 10000).about("kept free at the screen's edges");
}

float UiFit::scaleFor(int screenWidth, int screenHeight) const {
    const float unitsHigh = UiRoot::kReferenceHeight;
    // The height in units is fixed and the width follows the aspect ratio. Raising both sides to
    // at least 1 avoids a division by zero.
    const float unitsWide =
        unitsHigh * static_cast<float>(std::max(1, screenWidth)) / static_cast<float>(std::max(1, screenHeight));
    const bool portrait = screenHeight > screenWidth;
    // Width and height fall back separately, and a square screen counts as landscape.
    const float w = portrait && portraitDesignWidth > 0.f ? portraitDesignWidth : designWidth;
    const float h = portrait && portraitDesignHeight > 0.f ? portraitDesignHeight : designHeight;
    const float sx = (unitsWide - 2.f * margin) / w;
    const float sy = (unitsHigh - 2.f * margin) / h;
    // The tighter side wins: 960 free units for a 1280 block give 0.75, even if the height would
    // allow 1. Margins wider than the screen make a ratio negative, and the lower bound turns that
    // into 0.05.
    return std::clamp(std::min(sx, sy), 0.05f, 1.f);
}

void UiFit::apply() {
    const float k = scaleFor(Input::screenWidth(), Input::screenHeight());
    const Vec3 now = transform().localScale();
    if (now.x != k || now.y != k) transform().setLocalScale(Vec3(k, k, 1.f));
}

}  // namespace dravio
