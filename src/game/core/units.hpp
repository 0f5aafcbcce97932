#pragma once
// The game's speed unit: anything moving at speed v (the player's car, the traffic, the camera
// rig, a wreck) covers v * kSpeedUnit world units per second.
namespace dravio {

inline constexpr float kSpeedUnit = 3.23f;  // world units per second per unit of speed

}  // namespace dravio
