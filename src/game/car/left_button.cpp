/*
 * Sends the left button's presses to carcontrols::sendLeft; the rest of its behaviour comes from
 * SteerButton.
 */
#include "game/car/left_button.hpp"

#include "engine/core/registry.hpp"
#include "game/car/car_controls.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LeftButton);

void LeftButton::fields(FieldVisitor& v) {
    // The inherited fields get names as seen from the left side.
    v("rightButton", other).unit("object").about("the right steering button, for drags across");
    v("overThis", overThis).about("the finger is over this button");
    v("overRight", overOther).about("the finger slid over to the right button");
}

void LeftButton::sendToHud(bool pressed) { carcontrols::sendLeft(pressed); }

}  // namespace dravio
