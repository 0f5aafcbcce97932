/*
 * Plugs two functions into the core during static initialisation: one that finds a world's scene
 * services, and one that loads the stored progress. The core calls them through its own hooks and
 * so needs no knowledge of the classes named here.
 */
#include "game/session/session_wiring.hpp"

#include <string_view>

#include "engine/core/world.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/camera_shaker_mover.hpp"
#include "game/car/car_mover.hpp"
#include "game/car/steering_controller.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/flow/stored_progress.hpp"
#include "game/traffic/random_car_spawner.hpp"

namespace dravio {

namespace {
// Gives null both when the object is missing and when it lacks the component.
template <class T>
T* componentOn(World& w, std::string_view objectName) {
    GameObject* go = w.find(objectName);
    return go ? go->getComponent<T>() : nullptr;
}

// The value itself is unused; initialising it is what runs the lambda.
[[maybe_unused]] const bool kWired = [] {
    SceneServices::setLookup(&lookUpSceneServices);
    GameStateManager::loadStoredProgress = &StoredProgress::loadIfNotYet;
    return true;
}();
}  // namespace

void lookUpSceneServices(World& w, SceneServiceSet& found) {
    GameObject* body = w.findWithTag("body");
    CarMover* car = body ? body->getComponent<CarMover>() : nullptr;
    // Both entries point to the same CarMover, and both are empty when no tagged object carries
    // one.
    found.car.reset(car);
    found.runCar.reset(car);
    found.sound.reset(componentOn<SoundManager>(w, "SoundManager"));
    found.spawner.reset(componentOn<RandomCarSpawner>(w, "RandomCarSpawner"));
    found.steering.reset(componentOn<SteeringController>(w, "SteeringController"));
    found.cameraRig.reset(w.findComponent<CameraShakerMover>());
    found.hud.reset(w.findComponent<RunHud>());
}

}  // namespace dravio
