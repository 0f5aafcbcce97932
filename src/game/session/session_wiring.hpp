#pragma once
// What core asks of the subsystems above it, which it cannot name: how the scene services are
// found in a world, and how a run opened straight reads the saved progress. Installed at
// start-up (this file's static initialisation), for the program, the tests and the benchmarks
// alike; nothing calls it by hand.
#include "game/core/scene_services.hpp"

namespace dravio {

class World;

// Finds the scene services of `w`: the CarMover on the object tagged "body", the components on
// the objects "SoundManager", "RandomCarSpawner" and "SteeringController", the camera rig and
// the run HUD.
void lookUpSceneServices(World& w, SceneServiceSet& found);

}  // namespace dravio
