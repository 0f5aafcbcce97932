/*
 * Forwards each press and release of an on-screen button to carcontrols::sendSelektor.
 */
#include "game/car/selektor_button.hpp"

#include "engine/core/registry.hpp"
#include "game/car/car_controls.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(SelektorButton);

void SelektorButton::OnPress(bool pressed) { carcontrols::sendSelektor(pressed); }

}  // namespace dravio
