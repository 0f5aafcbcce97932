#pragma once
// Panel — a widget that groups children: a menu, a dialog, the HUD's side panels. It draws
// nothing itself; its alpha fades everything under it and its depth lifts its whole subtree.
// A panel that `fitScreen`s shrinks itself and its subtree (never grows) so that its width and
// height, plus a margin on each side, fit the screen: the same dialog reads whole on a wide
// screen and on a phone held upright.
#include "engine/ui/widget.hpp"

namespace dravio {

class Panel : public Widget {
    DRAVIO_COMPONENT(Panel)
public:
    bool fitScreen = false;
    float fitMargin = 12.f;  // UI units kept free on each side when fitting

    void fields(FieldVisitor& v) override;
    // The factor its subtree is scaled by on a screen `half` UI units from the centre to the
    // edges: 1 when it fits or does not fit the screen on purpose, below 1 otherwise.
    float fitFactor(Vec2 half) const;
};

}  // namespace dravio
