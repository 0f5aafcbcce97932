/*
 * Flashes two lamps in turn from a routine that looks at the siren switch each time it wakes. The
 * switch only sets the flag and darkens the lamps, so the routine has to be started separately.
 * The blink methods work on the bar's bodies and leave the siren's state alone.
 */
#include "game/traffic/ambulance_controller.hpp"

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(AmbulanceController);

void AmbulanceController::fields(FieldVisitor& v) {
    v("leftSiren", leftSiren).unit("object").about("the left lamp of the light bar");
    v("rightSiren", rightSiren).unit("object").about("the right lamp of the light bar");
    v("left_siren_obj", left_siren_obj)
        .unit("object")
        .about("left body of the light bar, hidden during a blink (optional)");
    v("left_siren_obj_alt", left_siren_obj_alt).unit("object").about("second left body of the light bar (optional)");
    v("right_siren_obj", right_siren_obj).unit("object").about("right body of the light bar (optional)");
    v("sirenOn", sirenOn).about("the siren is switched on");
    v("isLeftOn", isLeftOn).about("the left lamp is the lit one");
    v("isRunning", isRunning).about("a flashing sequence is running");
}

void AmbulanceController::onCreate() {
    // The bar starts dark; the siren switches it on.
    if (!sirenOn) {
        if (leftSiren) leftSiren->setActive(false);
        if (rightSiren) rightSiren->setActive(false);
    }
}

// Switching off darkens the lamps at once, but a waiting routine notices only when it wakes, up to
// half a second later. Switching on lights nothing by itself: that is left to runSiren.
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
        // Set before the first wait, so that a second runSiren started meanwhile returns instead
        // of flipping the lamps out of step.
        isRunning = true;
        // Flipped before use: starting from false, the left lamp is lit first and the right one
        // half a second later.
        isLeftOn = !isLeftOn;
        if (leftSiren) leftSiren->setActive(isLeftOn);
        if (rightSiren) rightSiren->setActive(!isLeftOn);
        co_await WaitSeconds(kFlashSeconds);
    }
}

// Each body is optional, so empty references are passed over.
void AmbulanceController::blinkStarted() {
    for (ObjRef* r : {&left_siren_obj, &left_siren_obj_alt, &right_siren_obj})
        if (*r) (*r)->setActive(false);
}

void AmbulanceController::blinkFinished() {
    for (ObjRef* r : {&left_siren_obj, &left_siren_obj_alt, &right_siren_obj})
        if (*r) (*r)->setActive(true);
}

}  // namespace dravio
