#pragma once
// AmbulanceController: the light bar of an emergency car. While the siren is on, the left and
// right lamps flash in turn every half second. It also hides the bar's bodies while a car blinks
// after a hit.
#include "engine/core/component.hpp"

namespace dravio {

class AmbulanceController : public Component {
    DRAVIO_COMPONENT(AmbulanceController)
public:
    static constexpr float kFlashSeconds = 0.5f;  // how long each lamp stays lit

    ObjRef leftSiren, rightSiren;                                // the two lamps of the bar
    ObjRef left_siren_obj, left_siren_obj_alt, right_siren_obj;  // the bar's bodies, optional
    bool sirenOn = false;
    bool isLeftOn = false;
    bool isRunning = false;

    void fields(FieldVisitor& v) override;
    void onCreate() override;

    void setSirenOn(bool turnOn);
    Routine runSiren();
    void blinkStarted();
    void blinkFinished();
};

}  // namespace dravio
