/*
 * Switches the lights and the horn, each under its own game setting, then asks the car ahead to
 * leave the lane. The request does not depend on either setting. setUp supplies two of the lights,
 * and any that is absent is skipped.
 */
#include "game/car/high_beam.hpp"

#include "engine/core/random.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio {

namespace {
constexpr float kReach = 180.f;  // how far ahead the high beam asks cars to move, world units
}  // namespace

void HighBeam::setUp(GameObject* farLights, GameObject* spotLight) {
    farLights_ = farLights;
    spotLight_ = spotLight;
}

Routine HighBeam::switchTo(CarMover& car, bool isOn) {
    if (GameStateManager::selektorEnabled) {
        if (GameObject* f = farLights_.get())
            if (auto* r = f->getComponent<MeshRenderer>()) r->setEnabled(isOn);
        if (GameObject* g = lightGround.get()) g->setActive(isOn);
        if (GameObject* s = spotLight_.get())
            if (auto* l = s->getComponent<Light>()) l->setEnabled(isOn);
    }
    if (GameStateManager::hornEnabled)
        if (SoundManager* sm = services().sound()) {
            if (isOn)
                sm->car.playCarHorn();
            else
                sm->car.stopCarHorn();
        }
    // Only switching on goes further. The beam is not checked again after the wait, so a short
    // flash is enough.
    if (!isOn) co_return;
    // Flashing the car ahead makes it give way after a moment's thought.
    RandomCarSpawner* sp = services().spawner();
    // Held through a CompRef because the traffic car may be gone when the wait ends; it is fetched
    // again before use. The player's car is read only before the wait.
    CompRef<TrafficMover> ahead(
        sp ? sp->getTrafficAhead(car.getCurLaneNo(), car.getPosZ(), car.getFrontLength(), 10.f, 1.f, kReach) : nullptr);
    if (!ahead || ahead->getLaneSwitched()) co_return;
    co_await WaitSeconds(Random::range(0.3f, 0.5f));
    if (TrafficMover* tm = ahead.get()) {
        tm->increaseSwitchLaneSpeed();
        tm->setCanSwitchLane(0);
    }
}

}  // namespace dravio
