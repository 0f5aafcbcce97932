#pragma once
// ControlPanels: the on-screen controls of the chosen scheme (tilt, buttons or wheel; pedals or
// automatic gas), the options' captions naming the scheme, and the presses of the pedal,
// steering and high-beam buttons on their way to the car. Part of the HUDManager.
#include <string>

#include "engine/core/object_ref.hpp"
#include "game/core/game_types.hpp"

namespace dravio {

class HUDManager;
class World;

class ControlPanels {
public:
    explicit ControlPanels(HUDManager& hud) : hud_(hud) {}

    ObjRef analogSteerPanel, digitalSteerPanel, digitalGasBrakePanel, digitalSteerAutoAccPanel, wheelSteerPanel,
        button_brakeForAutoAccAnalog, button_brakeForAutoAccDigital, button_selektor;
    ObjRef steeringCaption, accelerationCaption;  // the options' scheme buttons' captions

    void bind(World& w);
    void SwitchSteeringPanelTo(ControllerMode controllerMode, AccelerationMode accelerationMode);
    void refreshSchemeCaptions();
    void steeringTypePressed();
    void accelerationTypePressed();
    void gasPressed(bool pressed);
    void brakePressed(bool pressed);
    void selektorPressed(bool pressed);
    void leftPressed(bool pressed);
    void rightPressed(bool pressed);

    // The stored acceleration mode as the run reads it.
    static AccelerationMode accelerationFromStore(const std::string& stored);
    // A steering scheme's name in the store ("TILT", "TOUCH", "WHEEL").
    static const char* steeringStoreName(ControllerMode c);

private:
    HUDManager& hud_;
};

}  // namespace dravio
