/*
 * Keeps one record of the running scene's services and looks them up again only when needed. A
 * scene load resolves the record at once, while a component that appears later only marks it
 * stale, and the next getter call does the search.
 */
#include "game/core/scene_services.hpp"

#include <memory>

#include "engine/core/world.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/camera_shaker_mover.hpp"
#include "game/car/car_mover.hpp"
#include "game/car/steering_controller.hpp"
#include "game/traffic/random_car_spawner.hpp"

namespace dravio {

namespace {
template <class T>
T* componentOn(World& w, std::string_view objectName) {
    GameObject* go = w.find(objectName);
    return go ? go->getComponent<T>() : nullptr;
}
}  // namespace

void SceneServices::resolve(World& w) {
    GameObject* body = w.findWithTag("body");
    car_.reset(body ? body->getComponent<CarMover>() : nullptr);
    sound_.reset(componentOn<SoundManager>(w, "SoundManager"));
    spawner_.reset(componentOn<RandomCarSpawner>(w, "RandomCarSpawner"));
    steering_.reset(componentOn<SteeringController>(w, "SteeringController"));
    cameraRig_.reset(w.findComponent<CameraShakerMover>());
    hud_.reset(w.findComponent<RunHud>());
    stale_ = false;
}

void SceneServices::refresh() {
    // Without a world the record stays stale, so the search is put off, not lost.
    if (stale_ && hasWorld()) resolve(world());
}

CarMover* SceneServices::car() {
    refresh();
    return car_.get();
}
SoundManager* SceneServices::sound() {
    refresh();
    return sound_.get();
}
RandomCarSpawner* SceneServices::spawner() {
    refresh();
    return spawner_.get();
}
SteeringController* SceneServices::steering() {
    refresh();
    return steering_.get();
}
CameraShakerMover* SceneServices::cameraRig() {
    refresh();
    return cameraRig_.get();
}
RunHud* SceneServices::hud() {
    refresh();
    return hud_.get();
}

SceneServices& services() {
    static SceneServices record;
    // One listener per world on its scene-loaded hook. The listener holds `alive`, so when its
    // world goes (and the hook with it) the next world gets a listener of its own.
    static World* hooked = nullptr;
    static std::weak_ptr<int> hookAlive;
    // The address alone is not enough: a new world may be created where the old one stood. The
    // expired weak pointer reveals that the old hook has gone.
    if (hasWorld() && (hooked != &world() || hookAlive.expired())) {
        World& w = world();
        auto alive = std::make_shared<int>(0);
        hookAlive = alive;
        hooked = &w;
        w.onSceneLoaded.push_back([alive, &w](const std::string&) {
            if (hasWorld() && &world() == &w) services().resolve(w);
        });
        // The references still point into the previous world's scene, so the first question asked
        // in this one must search again.
        record.invalidate();
    }
    return record;
}

void serviceAppeared() { services().invalidate(); }

// Runs while the derived HUD is still under construction, so it only sets the stale flag and
// leaves the search for later.
RunHud::RunHud() { serviceAppeared(); }

}  // namespace dravio
