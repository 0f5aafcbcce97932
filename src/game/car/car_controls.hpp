#pragma once
// How the player's presses reach the car. The on-screen pedal, high-beam and steering buttons
// (and the desktop keys that stand in for them) `send` a press. A HUD that wants the presses
// first (to count brake presses, to show the pedals) installs a press route on its first frame
// and passes each press on to the car itself; with no route the press goes straight to the car.
// The `apply` operations are that last step: what a press does to the car.
#include <functional>

namespace dravio {

class CarMover;
class Component;

namespace carcontrols {

// The player's car: the CarMover of the object tagged "body"; null when there is none.
CarMover* playerCar();

void applyGas(bool pressed);       // the car's gas pedal
void applyBrake(bool pressed);     // the brake; a press while running counts for the brake reminder
void applySelektor(bool pressed);  // the high beam (and horn) on press, off on release
void applyLeft(bool pressed);      // the touch scheme's steering flags
void applyRight(bool pressed);

void sendGas(bool pressed);
void sendBrake(bool pressed);
void sendSelektor(bool pressed);
void sendLeft(bool pressed);
void sendRight(bool pressed);

// Where presses go before the car; an empty handler leaves that press to the car.
struct PressRoute {
    std::function<void(bool)> gas{}, brake{}, selektor{}, left{}, right{};
};
// Installs `route` for as long as `owner` lives (it is dropped with its owner's object).
void setPressRoute(const Component& owner, PressRoute route);
void clearPressRoute(const Component& owner);

}  // namespace carcontrols
}  // namespace dravio
