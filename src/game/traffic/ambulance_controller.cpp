#include "game/traffic/ambulance_controller.hpp"

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(AmbulanceController);

void AmbulanceController::fields(FieldVisitor& v) {
    v("leftSiren", leftSiren);
    v("rightSiren", rightSiren);
    v("left_siren_obj", left_siren_obj);
    v("left_siren_obj_alt", left_siren_obj_alt);
    v("right_siren_obj", right_siren_obj);
    v("sirenOn", sirenOn);
    v("isLeftOn", isLeftOn);
    v("isRunning", isRunning);
}

void AmbulanceController::onCreate() {
    // The bar starts dark; the siren switches it on.
    if (!sirenOn) {
        if (leftSiren) leftSiren->setActive(false);
        if (rightSiren) rightSiren->setActive(false);
    }
}

void AmbulanceController::setSirenOn(bool turnOn) {
    sirenOn = turnOn;
    if (!turnOn) {
        if (leftSiren) leftSiren->setActive(false);
        if (rightSiren) rightSiren->setActive(false);
    }
}

Routine AmbulanceController::runSiren() {
    // A sequence that is still waiting out its half second simply carries on.
    if (isRunning) co_return;
    for (;;) {
        if (!sirenOn) {
            isRunning = false;
            co_return;
        }
        isRunning = true;
        isLeftOn = !isLeftOn;
        if (leftSiren) leftSiren->setActive(isLeftOn);
        if (rightSiren) rightSiren->setActive(!isLeftOn);
        co_await WaitSeconds(kFlashSeconds);
    }
}

void AmbulanceController::blinkStarted() {
    for (ObjRef* r : {&left_siren_obj, &left_siren_obj_alt, &right_siren_obj})
        if (*r) (*r)->setActive(false);
}

void AmbulanceController::blinkFinished() {
    for (ObjRef* r : {&left_siren_obj, &left_siren_obj_alt, &right_siren_obj})
        if (*r) (*r)->setActive(true);
}

}  // namespace dravio
