#pragma once
// UiFit — keeps a block of the interface on screen whatever its shape: the object is scaled
// down (never up) so that a rectangle of `designWidth` by `designHeight` UI units, plus
// `margin` on every side, fits the screen. A menu laid out for a wide screen then still fits
// a 4:3 tablet or a phone held upright, as one piece.
#include "engine/core/component.hpp"

namespace dravio {

class UiFit : public Component {
    DRAVIO_COMPONENT(UiFit)
public:
    float designWidth = 1280.f;  // UI units the block needs across
    float designHeight = 720.f;  // UI units it needs up and down
    float margin = 0.f;          // UI units kept free at the screen's edges
    // What the block needs on a screen taller than wide, where it may be laid out otherwise
    // (UiPortrait on its children); 0 takes the landscape size.
    float portraitDesignWidth = 0.f;
    float portraitDesignHeight = 0.f;

    void fields(FieldVisitor& v) override;
    void onStart() override { apply(); }
    void onUpdate() override { apply(); }

    // The scale for a screen of that many pixels (1 when the block fits as it is).
    float scaleFor(int screenWidth, int screenHeight) const;

private:
    void apply();
};

}  // namespace dravio
