#include "game/car/left_button.hpp"

#include "engine/core/registry.hpp"
#include "game/car/car_controls.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LeftButton);

void LeftButton::fields(FieldVisitor& v) {
    v("rightButton", other);
    v("overThis", overThis);
    v("overRight", overOther);
}

void LeftButton::sendToHud(bool pressed) { carcontrols::sendLeft(pressed); }

}  // namespace dravio
