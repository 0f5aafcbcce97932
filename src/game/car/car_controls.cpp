#include "game/car/car_controls.hpp"

#include "engine/core/world.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"

#if __has_include("game/hud/hud_manager.hpp")
#include "game/hud/hud_manager.hpp"
#define DRAVIO_HAS_HUD 1
#endif

namespace dravio::carcontrols {

CarMover* playerCar() {
    GameObject* body = world().findWithTag("body");
    return body ? body->getComponent<CarMover>() : nullptr;
}

void applyGas(bool pressed) {
    if (CarMover* car = playerCar()) car->setGasPressed(pressed);
}

void applyBrake(bool pressed) {
    if (CarMover* car = playerCar()) car->setBrakePressed(pressed);
    if (pressed && GameStateManager::gameState == GameState::RUNNING) ++GameStateManager::timesBrakePressed;
}

void applySelektor(bool pressed) {
    if (CarMover* car = playerCar(); car && car->gameObject().activeInHierarchy()) car->turnSelektorOn(pressed);
}

void applyLeft(bool pressed) {
    if (CarMover* car = playerCar()) car->setLeftPressed(pressed);
}

void applyRight(bool pressed) {
    if (CarMover* car = playerCar()) car->setRightPressed(pressed);
}

#ifdef DRAVIO_HAS_HUD
static HUDManager* hud() {
    GameObject* go = world().find("HUDManager");
    return go ? go->getComponent<HUDManager>() : nullptr;
}
#define DRAVIO_SEND(hudCall, direct)   \
    do {                               \
        if (HUDManager* h = hud())     \
            h->hudCall(pressed);       \
        else                           \
            direct(pressed);           \
    } while (0)
#else
#define DRAVIO_SEND(hudCall, direct) direct(pressed)
#endif

void sendGas(bool pressed) { DRAVIO_SEND(gasPressed, applyGas); }
void sendBrake(bool pressed) { DRAVIO_SEND(brakePressed, applyBrake); }
void sendSelektor(bool pressed) { DRAVIO_SEND(selektorPressed, applySelektor); }
void sendLeft(bool pressed) { DRAVIO_SEND(leftPressed, applyLeft); }
void sendRight(bool pressed) { DRAVIO_SEND(rightPressed, applyRight); }

#undef DRAVIO_SEND

}  // namespace dravio::carcontrols
