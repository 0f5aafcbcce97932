#pragma once
// SelektorButton: the high-beam button: far lights (and horn) while held, on an on-screen button. Presses and releases go to the HUD
// (or straight to the car when the scene has no HUD).
#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class SelektorButton : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(SelektorButton)
public:
    void OnPress(bool pressed) override;
};

}  // namespace dravio
