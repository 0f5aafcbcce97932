/*
 * Passes presses and releases of an on-screen button on as brake input.
 */
#include "game/car/brake_button.hpp"

#include "engine/core/registry.hpp"
#include "game/car/car_controls.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(BrakeButton);

void BrakeButton::OnPress(bool pressed) { carcontrols::sendBrake(pressed); }

}  // namespace dravio
