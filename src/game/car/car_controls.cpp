/*
 * Hands each press either to a handler installed by another component or straight to the player's
 * car. A send function names one member of PressRoute and the apply function to fall back on when
 * the route has no live owner or that handler is empty. One route is held at a time in state
 * shared by the whole file, so a new one replaces the old. A handler that takes a press must call
 * the matching apply function itself, or the car will not react.
 */
#include "game/car/car_controls.hpp"

#include <memory>

#include "engine/core/world.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"

namespace dravio::carcontrols {

namespace {
struct Installed {
    const Component* owner = nullptr;
    std::weak_ptr<int> life;  // the owner's object; the route dies with it
    PressRoute route;
};
Installed installed;

// The route's handler for one press, or null when the press goes straight to the car.
const std::function<void(bool)>* routed(std::function<void(bool)> PressRoute::*which) {
    // Checked at each press, because an owner may go away without calling clearPressRoute.
    if (!installed.owner || installed.life.expired()) return nullptr;
    const auto& fn = installed.route.*which;
    return fn ? &fn : nullptr;
}

void send(std::function<void(bool)> PressRoute::*which, void (*apply)(bool), bool pressed) {
    if (const auto* fn = routed(which))
        (*fn)(pressed);
    else
        apply(pressed);
}
}  // namespace

CarMover* playerCar() { return services().car(); }

void applyGas(bool pressed) {
    if (CarMover* car = playerCar()) car->setGasPressed(pressed);
}

void applyBrake(bool pressed) {
    if (CarMover* car = playerCar()) car->setBrakePressed(pressed);
    if (pressed && GameStateManager::gameState == GameState::RUNNING) ++GameStateManager::timesBrakePressed;
}

void applySelektor(bool pressed) {
    // Unlike the other presses, this one is dropped while the car's object is inactive, on release
    // as well as on press.
    if (CarMover* car = playerCar(); car && car->gameObject().activeInHierarchy()) car->turnSelektorOn(pressed);
}

void applyLeft(bool pressed) {
    if (CarMover* car = playerCar()) car->setLeftPressed(pressed);
}

void applyRight(bool pressed) {
    if (CarMover* car = playerCar()) car->setRightPressed(pressed);
}

void sendGas(bool pressed) { send(&PressRoute::gas, &applyGas, pressed); }
void sendBrake(bool pressed) { send(&PressRoute::brake, &applyBrake, pressed); }
void sendSelektor(bool pressed) { send(&PressRoute::selektor, &applySelektor, pressed); }
void sendLeft(bool pressed) { send(&PressRoute::left, &applyLeft, pressed); }
void sendRight(bool pressed) { send(&PressRoute::right, &applyRight, pressed); }

void setPressRoute(const Component& owner, PressRoute route) {
    installed.owner = &owner;
    installed.life = owner.life();
    installed.route = std::move(route);
}

void clearPressRoute(const Component& owner) {
    // A late call from an earlier owner leaves the route of its successor in place.
    if (installed.owner == &owner) installed = Installed{};
}

}  // namespace dravio::carcontrols
