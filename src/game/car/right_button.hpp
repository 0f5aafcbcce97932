#pragma once
// RightButton: the touch scheme's right steering button. Its partner is `leftButton`.
#include "game/car/steer_button.hpp"

namespace dravio {

class RightButton : public SteerButton {
    DRAVIO_COMPONENT(RightButton)
public:
    void fields(FieldVisitor& v) override;

protected:
    void sendToHud(bool pressed) override;
};

}  // namespace dravio
