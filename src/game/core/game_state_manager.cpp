#include "game/core/game_state_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/car/car_collision_detector.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/selected_car.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(GameStateManager);

DRAVIO_STATIC_FIELDS(GameStateManager) {
    v("selectedLevel", GameStateManager::selectedLevel);
    v("carSpeed", GameStateManager::carSpeed);
    v("carHandling", GameStateManager::carHandling);
    v("carBraking", GameStateManager::carBraking);
    v("scoreMultiplier", GameStateManager::scoreMultiplier);
    v("menuToLoad", GameStateManager::menuToLoad);
    v("controllerMode", GameStateManager::controllerMode);
    v("accelerationMode", GameStateManager::accelerationMode);
    v("selektorEnabled", GameStateManager::selektorEnabled);
    v("hornEnabled", GameStateManager::hornEnabled);
    v("gameState", GameStateManager::gameState);
    v("carState", GameStateManager::carState);
    v("carHitState", GameStateManager::carHitState);
    v("timesBrakePressed", GameStateManager::timesBrakePressed);
    v("BRAKE_REMINDER_FREQUENCY", GameStateManager::BRAKE_REMINDER_FREQUENCY);
    v("timesCrashed", GameStateManager::timesCrashed);
    v("lastPlayedMusicNo", GameStateManager::lastPlayedMusicNo);
}

void GameStateManager::fields(FieldVisitor& v) {
    v("ourCar", ourCar);
    v("carBody", carBody);
    v("carMover", carMover);
    v("lightGroundObj", lightGroundObj);
    v("farLightsObj", farLightsObj);
    v("spotLightObj", spotLightObj);
}

void GameStateManager::onCreate() {
    initCar();
    controllerMode = ControllerMode::ANALOG;
    accelerationMode = AccelerationMode::MANUAL;
}

void GameStateManager::initCar() {
    const int index = selectedCarIndex();
    const std::string path = carTemplatePath(index);
    GameObject* car = world().instantiate(path, Vec3(0.f), identityQuat());
    if (!car && index != 0) {
        // A broken or missing car file must not leave the player without a car.
        log::error("GameStateManager: the picked car {} ('{}') cannot be loaded; driving car 0 instead", index, path);
        car = world().instantiate(carTemplatePath(0), Vec3(0.f), identityQuat());
    }
    if (!car) log::error("GameStateManager: no player car could be loaded; the run has no car");
    ourCar = car;

    GameObject* body = world().findWithTag("body");
    carBody = body;
    if (!body) log::error("GameStateManager: the car has no object tagged 'body'");
    carMover.reset(body ? body->getComponent<CarMover>() : nullptr);

    lightGroundObj = world().find("light_ground");
    farLightsObj = world().find("far_lights");
    spotLightObj = world().find("Spotlight");
}

void GameStateManager::onStart() {
    if (GameObject* body = carBody.get()) {
        if (CarMover* m = carMover.get()) m->setEnabled(true);
        if (auto* c = body->getComponent<CarCollisionDetector>()) c->setEnabled(true);
    }

    gameState = GameState::STARTING;
    carState = CarState::GOING;
    carHitState = CarHitState::NONE;

    // The high beam starts off; the high-beam button switches the rig on and off again.
    if (GameObject* s = spotLightObj.get())
        if (auto* l = s->getComponent<Light>()) l->setEnabled(false);
    if (GameObject* g = lightGroundObj.get()) g->setActive(false);
    if (GameObject* f = farLightsObj.get())
        if (auto* r = f->getComponent<MeshRenderer>()) r->setEnabled(false);
}

}  // namespace dravio
