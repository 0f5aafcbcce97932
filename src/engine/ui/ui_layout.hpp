#pragma once
// The layout pass of the UI: places every enabled widget on screen (UI units to pixels through
// the hierarchy, anchors, alpha and depth down the tree), orders them for drawing and answers
// which widget lies under a pixel. The UiSystem runs it every frame; the free functions of
// ui_events.hpp run one when there is no UiSystem.
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"

namespace dravio {

class GameObject;
class Widget;
struct UiDrawList;

class UiLayout {
public:
    // Lays out every enabled widget on an active object for the current screen size.
    void update();
    // The laid-out widgets, back to front (depth, then hierarchy order).
    const std::vector<Widget*>& drawOrder() const { return order_; }
    // The widget that takes a touch at a pixel (still active), or null: of the widgets under
    // it, the topmost that takes touches itself or is drawn as part of one that does (see
    // Widget::touchTaker); that one, not anything drawn beneath it, gets the touch.
    Widget* widgetUnder(Vec2 pixel) const;
    GameObject* objectUnder(Vec2 pixel) const;
    // Appends the drawing of every widget, back to front.
    void fill(UiDrawList& out) const;

private:
    struct Walker;
    std::vector<Widget*> order_;
};

}  // namespace dravio
