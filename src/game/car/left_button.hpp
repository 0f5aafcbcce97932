#pragma once
// LeftButton: the touch scheme's left steering button. Its partner is `rightButton`.
#include "game/car/steer_button.hpp"

namespace dravio {

class LeftButton : public SteerButton {
    DRAVIO_COMPONENT(LeftButton)
public:
    void fields(FieldVisitor& v) override;

protected:
    void sendToHud(bool pressed) override;
};

}  // namespace dravio
