/*
 * Keeps one record of the running scene's services and looks them up again only when it may be out
 * of date. Each getter refreshes first; a scene load resolves at once, while a service that
 * appears later only marks the record stale.
 */
#include "game/core/scene_services.hpp"

#include <memory>

#include "engine/core/world.hpp"

namespace dravio {

namespace {
// A local static is ready on first use, so setLookup works even during static initialisation.
SceneServices::Lookup& lookupInUse() {
    static SceneServices::Lookup lookup = nullptr;
    return lookup;
}
}  // namespace

void SceneServices::setLookup(Lookup lookup) { lookupInUse() = lookup; }

// Emptied first so that nothing found earlier survives. Without an installed lookup the record
// stays empty but still counts as fresh.
void SceneServices::resolve(World& w) {
    found_ = SceneServiceSet{};
    if (Lookup lookup = lookupInUse()) lookup(w, found_);
    stale_ = false;
}

// With no world the stale mark remains, and a later question tries again.
void SceneServices::refresh() {
    if (stale_ && hasWorld()) resolve(world());
}

CarMover* SceneServices::car() {
    refresh();
    return found_.car.get();
}
SoundManager* SceneServices::sound() {
    refresh();
    return found_.sound.get();
}
RandomCarSpawner* SceneServices::spawner() {
    refresh();
    return found_.spawner.get();
}
SteeringController* SceneServices::steering() {
    refresh();
    return found_.steering.get();
}
CameraShakerMover* SceneServices::cameraRig() {
    refresh();
    return found_.cameraRig.get();
}
RunCar* SceneServices::runCar() {
    refresh();
    return found_.runCar.get();
}
RunHud* SceneServices::hud() {
    refresh();
    return found_.hud.get();
}

SceneServices& services() {
    static SceneServices record;
    // One listener per world on its scene-loaded hook. The listener holds `alive`, so when its
    // world goes (and the hook with it) the next world gets a listener of its own.
    static World* hooked = nullptr;
    static std::weak_ptr<int> hookAlive;
    // The address alone is not enough, since a new world may be allocated where the old one stood;
    // the expired weak pointer reveals that the old listener is gone.
    if (hasWorld() && (hooked != &world() || hookAlive.expired())) {
        World& w = world();
        auto alive = std::make_shared<int>(0);
        hookAlive = alive;
        hooked = &w;
        w.onSceneLoaded.push_back([alive, &w](const std::string&) {
            if (hasWorld() && &world() == &w) services().resolve(w);
        });
        record.invalidate();
    }
    return record;
}

void serviceAppeared() { services().invalidate(); }

RunHud::RunHud() { serviceAppeared(); }

}  // namespace dravio
