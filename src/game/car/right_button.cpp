#include "game/car/right_button.hpp"

#include "engine/core/registry.hpp"
#include "game/car/car_controls.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(RightButton);

void RightButton::fields(FieldVisitor& v) {
    v("leftButton", other);
    v("overThis", overThis);
    v("overLeft", overOther);
}

void RightButton::sendToHud(bool pressed) { carcontrols::sendRight(pressed); }

}  // namespace dravio
