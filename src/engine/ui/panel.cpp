/*
 * Works out how far a panel must shrink to fit the screen and exposes the settings for it.
 */
#include "engine/ui/panel.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Panel);

void Panel::fields(FieldVisitor& v) {
    Widget::fields(v);
    v("fitScreen", fitScreen).about("shrinks the panel and its subtree to fit the screen, never grows it");
    v("fitMargin", fitMargin).unit("UI units").range(0, 10000).about("free space kept on each side when fitting");
}

float Panel::fitFactor(Vec2 half) const {
    if (!fitScreen || width <= 0.f || height <= 0.f) return 1.f;
    const float fx = (2.f * half.x - 2.f * fitMargin) / width;
    const float fy = (2.f * half.y - 2.f * fitMargin) / height;
    // Width 800, margin 12 and half.x 300 give 576 / 800 = 0.72; the floor prevents zero or
    // negative scales.
    return std::clamp(std::min(fx, fy), 0.05f, 1.f);
}

}  // namespace dravio
