#pragma once
// UiRoot — the top of one scene's UI. Its widgets are laid out in UI units for a screen
// `referenceHeight` units high: one UI unit is screenHeight / referenceHeight pixels, and the
// root's origin is the centre of the screen. The root's own transform is not used.
#include "engine/core/component.hpp"

namespace dravio {

class UiRoot : public Component {
    DRAVIO_COMPONENT(UiRoot)
public:
    static constexpr float kReferenceHeight = 768.f;  // UI units from the bottom to the top of the screen

    float referenceHeight = kReferenceHeight;

    void fields(FieldVisitor& v) override {
        v("referenceHeight", referenceHeight)
            .unit("UI units")
            .range(1, 100000)
            .about("screen height the interface is laid out for");
    }

    // Pixels per UI unit on a screen this many pixels high.
    float pixelsPerUnit(int screenHeight) const;
    // Half the screen in UI units: x half the width, y half the height.
    Vec2 halfExtents(int screenWidth, int screenHeight) const;
};

}  // namespace dravio
