#pragma once
// BrakeButton: the brake pedal, on an on-screen button. Presses and releases go to the HUD
// (or straight to the car when the scene has no HUD).
#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class BrakeButton : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(BrakeButton)
public:
    void OnPress(bool pressed) override;
};

}  // namespace dravio
