/*
 * Turns a steering scheme and an acceleration mode into the set of controls on screen, and passes
 * presses on to the car. The options' two buttons work out the next value from the modes held in
 * GameStateManager and hand it to SwitchSteeringPanelTo. That shows the panels and writes both
 * modes back before it refreshes the captions, which read the modes from there. Pedal presses go
 * to the HUD's CarMover, steering and selektor presses to carcontrols.
 */
#include "game/hud/control_panels.hpp"

#include "engine/ui/label.hpp"
#include "game/car/car_controls.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/hud/hud_objects.hpp"

namespace dravio {

using hud::componentOf;
using hud::show;
using GSM = GameStateManager;

// These names also go into the keys of the saved help counts (HelpPanels::helpRunsKey), so
// changing one would part the scheme from the counts already saved under it.
const char* ControlPanels::steeringStoreName(ControllerMode c) {
    switch (c) {
        case ControllerMode::ANALOG: return "TILT";
        case ControllerMode::DIGITAL: return "TOUCH";
        case ControllerMode::WHEEL: return "WHEEL";
    }
    return "TILT";
}

AccelerationMode ControlPanels::accelerationFromStore(const std::string& stored) {
    // An empty value and "MANUAL" give the pedals; any other text gives automatic gas, "manual" in
    // small letters included.
    return stored.empty() || stored == "MANUAL" ? AccelerationMode::MANUAL : AccelerationMode::AUTO;
}

void ControlPanels::bind(World& w) {
    auto find = [&w](const char* name) { return hud::findIn(w, name); };
    button_selektor = find("Button_Selektor");
    digitalSteerPanel = find("Panel_DigitalSteer");
    digitalGasBrakePanel = find("Panel_DigitalGasBrake");
    analogSteerPanel = find("Panel_AnalogSteer");
    wheelSteerPanel = find("Panel_WheelSteer");
    digitalSteerAutoAccPanel = find("Panel_DigitalSteerAutoAcc");
    button_brakeForAutoAccAnalog = find("Button_BrakeForAutoAccAnalog");
    button_brakeForAutoAccDigital = find("Button_BrakeForAutoAccDigital");
    steeringCaption = find("Label_Steering_Type");
    accelerationCaption = find("Label_Acceleration_Type");
}

void ControlPanels::SwitchSteeringPanelTo(ControllerMode c, AccelerationMode a) {
    // All five panels are hidden first, so each case below shows just its own and nothing is left
    // over from the scheme before.
    for (const ObjRef& p :
         {digitalGasBrakePanel, digitalSteerPanel, digitalSteerAutoAccPanel, analogSteerPanel, wheelSteerPanel})
        show(p, false);
    const bool autoAcc = a == AccelerationMode::AUTO;
    switch (c) {
        case ControllerMode::ANALOG:
            GSM::controllerMode = ControllerMode::ANALOG;
            // Tilt with AUTO shows none of the five panels: its control is the brake button
            // switched on below.
            if (!autoAcc) show(analogSteerPanel, true);
            break;
        case ControllerMode::DIGITAL:
            GSM::controllerMode = ControllerMode::DIGITAL;
            if (autoAcc) {
                show(digitalSteerAutoAccPanel, true);
            } else {
                show(digitalSteerPanel, true);
                show(digitalGasBrakePanel, true);
            }
            break;
        // The wheel shares the pedals' panel with the touch scheme. WHEEL with AUTO shows
        // wheelSteerPanel and, further down, the digital brake button, as it is not ANALOG.
        case ControllerMode::WHEEL:
            GSM::controllerMode = ControllerMode::WHEEL;
            show(wheelSteerPanel, true);
            if (!autoAcc) show(digitalGasBrakePanel, true);
            break;
    }
    if (autoAcc) {
        GSM::accelerationMode = AccelerationMode::AUTO;
        show(analogSteerPanel, false);
        const bool analog = c == ControllerMode::ANALOG;
        show(button_brakeForAutoAccAnalog, analog);
        show(button_brakeForAutoAccDigital, !analog);
    } else {
        show(button_brakeForAutoAccAnalog, false);
        show(button_brakeForAutoAccDigital, false);
        GSM::accelerationMode = AccelerationMode::MANUAL;
        // Lets go of a gas press left from before the switch, so that manual mode does not begin
        // with the pedal down.
        gasPressed(false);
    }
    // Let go in both modes, because the button that held the brake may just have been hidden.
    // Passing false adds nothing to timesBrakePressed.
    brakePressed(false);
    refreshSchemeCaptions();
}

void ControlPanels::refreshSchemeCaptions() {
    if (auto* l = componentOf<Label>(steeringCaption)) {
        switch (GSM::controllerMode) {
            case ControllerMode::ANALOG: l->setKey("label_tilt"); break;
            case ControllerMode::DIGITAL: l->setKey("label_touch"); break;
            case ControllerMode::WHEEL: l->setKey("label_wheel"); break;
        }
    }
    if (auto* l = componentOf<Label>(accelerationCaption))
        l->setKey(GSM::accelerationMode == AccelerationMode::AUTO ? "label_auto" : "label_manual");
}

void ControlPanels::steeringTypePressed() {
    ControllerMode next = ControllerMode::ANALOG;
    switch (GSM::controllerMode) {
        case ControllerMode::ANALOG: next = ControllerMode::DIGITAL; break;
        case ControllerMode::DIGITAL: next = ControllerMode::WHEEL; break;
        case ControllerMode::WHEEL: next = ControllerMode::ANALOG; break;
    }
    SwitchSteeringPanelTo(next, GSM::accelerationMode);
}

void ControlPanels::accelerationTypePressed() {
    SwitchSteeringPanelTo(GSM::controllerMode, GSM::accelerationMode == AccelerationMode::AUTO
                                                   ? AccelerationMode::MANUAL
                                                   : AccelerationMode::AUTO);
}

void ControlPanels::gasPressed(bool pressed) {
    if (CarMover* car = hud_.carMover.get()) car->setGasPressed(pressed);
}

void ControlPanels::brakePressed(bool pressed) {
    if (CarMover* car = hud_.carMover.get()) car->setBrakePressed(pressed);
    // HelpPanels::remindOfTheBrakes needs this count at 0 to remind the player, so releases and
    // presses outside a run must not raise it.
    if (pressed && GSM::gameState == GameState::RUNNING) GSM::timesBrakePressed += 1;
}

void ControlPanels::selektorPressed(bool pressed) { carcontrols::applySelektor(pressed); }
void ControlPanels::leftPressed(bool pressed) { carcontrols::applyLeft(pressed); }
void ControlPanels::rightPressed(bool pressed) { carcontrols::applyRight(pressed); }

}  // namespace dravio
