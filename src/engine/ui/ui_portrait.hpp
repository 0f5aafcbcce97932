#pragma once
// UiPortrait — a second placement of a widget for screens taller than wide (a phone held
// upright): another position, anchor and scale, and for a label another widest. The widget
// takes them while the screen is in portrait and goes back to the placement the scene gave it
// when the screen is wide again, so one scene serves both orientations.
#include "engine/core/component.hpp"
#include "engine/ui/widget.hpp"

namespace dravio {

class UiPortrait : public Component {
    DRAVIO_COMPONENT(UiPortrait)
public:
    Vec3 portraitPosition{0.f};  // local position in portrait, UI units
    UiAnchor portraitAnchor = UiAnchor::None;
    float portraitScale = 1.f;     // 0 hides the widget in portrait
    float portraitMaxWidth = 0.f;  // a label's maxWidth in portrait; 0 keeps the landscape one

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override { apply(); }

    static bool isPortrait(int screenWidth, int screenHeight) { return screenHeight > screenWidth; }

private:
    void apply();
    Vec3 landscapePosition_{0.f};
    Vec3 landscapeScale_{1.f};
    UiAnchor landscapeAnchor_ = UiAnchor::None;
    float landscapeMaxWidth_ = 0.f;
    int applied_ = -1;  // -1 not yet, 0 landscape, 1 portrait
};

}  // namespace dravio
