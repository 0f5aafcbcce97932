#pragma once
// How the player's presses reach the car. The on-screen pedal, high-beam and steering buttons
// (and the desktop keys that stand in for them) `send` a press; it goes to the scene's HUD
// ("HUDManager") when there is one, which passes it on, else straight to the car. The `apply`
// operations are that last step: what a press does to the car itself, for the HUD to end in.
namespace dravio {

class CarMover;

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

}  // namespace carcontrols
}  // namespace dravio
