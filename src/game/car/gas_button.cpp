/*
 * Forwards each press and release of an on-screen button to carcontrols::sendGas.
 */
#include "game/car/gas_button.hpp"

#include "engine/core/registry.hpp"
#include "game/car/car_controls.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(GasButton);

void GasButton::OnPress(bool pressed) { carcontrols::sendGas(pressed); }

}  // namespace dravio
