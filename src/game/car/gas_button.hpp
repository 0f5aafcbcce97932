#pragma once
// GasButton: the gas pedal, on an on-screen button. Presses and releases go to the HUD
// (or straight to the car when the scene has no HUD).
#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class GasButton : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(GasButton)
public:
    void OnPress(bool pressed) override;
};

}  // namespace dravio
