/*
 * Sends the right button's presses to carcontrols::sendRight; the rest of its behaviour comes from
 * SteerButton.
 */
#include "game/car/right_button.hpp"

#include "engine/core/registry.hpp"
#include "game/car/car_controls.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(RightButton);

void RightButton::fields(FieldVisitor& v) {
    // The inherited fields get names as seen from the right side.
    v("leftButton", other).unit("object").about("the left steering button, for drags across");
    v("overThis", overThis).about("the finger is over this button");
    v("overLeft", overOther).about("the finger slid over to the left button");
}

void RightButton::sendToHud(bool pressed) { carcontrols::sendRight(pressed); }

}  // namespace dravio
