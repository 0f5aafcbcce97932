/*
 * Converts screen pixels to UI units by the screen height alone, so a wider screen shows more
 * units across, not larger ones.
 */
#include "engine/ui/ui_root.hpp"

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(UiRoot);

float UiRoot::pixelsPerUnit(int screenHeight) const {
    // A reference of 1 or less falls back to 768.
    const float ref = referenceHeight > 1.f ? referenceHeight : kReferenceHeight;
    return static_cast<float>(screenHeight) / ref;
}

Vec2 UiRoot::halfExtents(int screenWidth, int screenHeight) const {
    const float unit = pixelsPerUnit(screenHeight);
    return {0.5f * static_cast<float>(screenWidth) / unit, 0.5f * static_cast<float>(screenHeight) / unit};
}

}  // namespace dravio
