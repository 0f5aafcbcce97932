#pragma once
// The game's process-wide state back to what it is when the game starts: the global game state,
// the saved values held in memory, the sound volumes, the autopilot request, the forced
// location look and the video services' state. Tests call it before and after each case; the values are taken at start-up,
// so no default is written down twice.
namespace dravio {

void resetGame();

}  // namespace dravio
