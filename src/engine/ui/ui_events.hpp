#pragma once
// How the UI toolkit talks to the components on a widget's object: any component that also
// derives from UiEventReceiver gets the presses, drags and clicks aimed at that widget.
#include "engine/core/math.hpp"

namespace dravio {

class GameObject;

class UiEventReceiver {
public:
    virtual ~UiEventReceiver() = default;
    // A touch went down on the widget (true) or the touch that went down on it was lifted (false).
    virtual void OnPress(bool pressed) {}
    // The touch that went down on the widget moved; `deltaPixels` since the last call.
    virtual void OnDrag(Vec2 deltaPixels) {}
    // Pressed and released on the same widget.
    virtual void OnClick() {}
};

namespace ui {
// The topmost active widget that takes touches under a screen pixel (origin bottom-left); null
// when there is none. Defined by the UI toolkit.
GameObject* objectUnder(Vec2 pixel);
// The widget under the touch currently being handled (press, drag or click), as the toolkit saw
// it in this frame; null outside event handling or when the touch is over nothing.
GameObject* hoveredObject();
// Screen pixel of the touch currently being handled; false outside event handling and for
// presses that came without a position (automation presses by widget name).
bool touchPosition(Vec2& pixel);
}  // namespace ui

}  // namespace dravio
