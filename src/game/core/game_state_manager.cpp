/*
 * Publishes the game's global state by name, places the player's car in the run scene and sets the
 * run to its starting state. onCreate makes the car and keeps references to its parts and to the
 * high-beam objects; onStart works through those references, so it relies on onCreate having run.
 * The state itself is static and outlives this component, so a new run inherits whatever these two
 * methods do not assign. A missing car or light is tolerated: its step is skipped.
 */
#include "game/core/game_state_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/selected_car.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(GameStateManager);

DRAVIO_STATIC_FIELDS(GameStateManager) {
    v("selectedLevel", GameStateManager::selectedLevel).about("location of the run: SUBURB or DESERT");
    // The default rating of 95 gives a top speed of 95 x 1.7 + 9 = 170.5; the highest listed
    // rating, 158, gives 277.6.
    v("carSpeed", GameStateManager::carSpeed)
        .unit("rating")
        .range(0, 500)
        .about("speed rating of the picked car (95, 135, 115, 150, 158); top speed = x 1.7 + 9");
    // At the default of 100 the result is 100 x 2.95 + 710 = 1005, so the fixed part outweighs the
    // rating.
    v("carHandling", GameStateManager::carHandling)
        .unit("rating")
        .range(0, 1000)
        .about("steering rating; sideways speed = x 2.95 + 710");
    // The default of 50 gives 50 x 1.35 + 40 = 107.5.
    v("carBraking", GameStateManager::carBraking)
        .unit("rating")
        .range(0, 1000)
        .about("braking rating; braking = x 1.35 + 40");
    v("scoreMultiplier", GameStateManager::scoreMultiplier)
        .unit("points")
        .range(0, 100000)
        .about("points per close pass (10, 20, 15, 25, 30)");
    v("menuToLoad", GameStateManager::menuToLoad)
        .unit("scene name")
        .about("the scene the loader scene opens next (\"game\", \"restart\", a scene)");
    v("controllerMode", GameStateManager::controllerMode)
        .about("how steering is read: ANALOG (tilt), DIGITAL (touch) or WHEEL");
    v("accelerationMode", GameStateManager::accelerationMode).about("MANUAL, or AUTO: the gas is held for the player");
    v("selektorEnabled", GameStateManager::selektorEnabled).about("the high-beam button switches the far lights");
    v("hornEnabled", GameStateManager::hornEnabled).about("the high-beam button also sounds the horn");
    v("gameState", GameStateManager::gameState).about("state of the run");
    v("carState", GameStateManager::carState).about("state of the player's car: GOING, CRASHED or BLINKING");
    v("carHitState", GameStateManager::carHitState).about("light contact in progress: NONE, TINY_HIT or TINY_HIT_SIDE");
    v("timesBrakePressed", GameStateManager::timesBrakePressed)
        .unit("count")
        .range(0, 2147483647)
        .about("physics steps and presses with the brake while running");
    v("BRAKE_REMINDER_FREQUENCY", GameStateManager::BRAKE_REMINDER_FREQUENCY)
        .unit("count")
        .range(0, 2147483647)
        .about("brake presses before the HUD's brake reminder");
    v("timesCrashed", GameStateManager::timesCrashed)
        .unit("count")
        .range(0, 2147483647)
        .about("crashes in this session");
    v("lastPlayedMusicNo", GameStateManager::lastPlayedMusicNo)
        .unit("track")
        .range(0, 1000)
        .about("the in-run music track last played");
}

// Covers the references held by the instance, which initCar fills; the static values have their
// own list above.
void GameStateManager::fields(FieldVisitor& v) {
    v("ourCar", ourCar).unit("object").about("the copy of the car template");
    v("carBody", carBody).unit("object").about("the object tagged \"body\" inside it");
    v("carMover", carMover).unit("component").about("the body's CarMover");
    v("lightGroundObj", lightGroundObj)
        .unit("object")
        .about("\"light_ground\": the high beam's pool of light on the road");
    v("farLightsObj", farLightsObj).unit("object").about("\"far_lights\": the glow of the high beams");
    v("spotLightObj", spotLightObj).unit("object").about("\"Spotlight\": carries the high beam's light");
}

void GameStateManager::onCreate() {
    // A run opened straight (without the start-up scene) still plays with the saved cash and cars.
    if (loadStoredProgress) loadStoredProgress();
    // Comes after the stored progress because the car index is read from Globals, which that hook
    // writes.
    initCar();
    // Both are static, so without these two lines a control scheme left by an earlier run would
    // carry over into this one.
    controllerMode = ControllerMode::ANALOG;
    accelerationMode = AccelerationMode::MANUAL;
}

// Builds the path from the picked index, so 3 gives "cars/car3", and falls back to "cars/car0" if
// that yields nothing. When the index is already 0 there is no second try, as it would only repeat
// the same load. With no car at all the method still goes on, leaving null references that onStart
// tests for.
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

    // The search covers the whole world, not just `car`, so it has to follow the instantiation
    // that brings the body in, and it relies on no other object carrying this tag.
    GameObject* body = world().findWithTag("body");
    carBody = body;
    if (!body) log::error("GameStateManager: the car has no object tagged 'body'");
    // Asking for the base class RunCar keeps this folder independent of the concrete motion class.
    // Without a body the reference is cleared instead of keeping an old value.
    carMover.reset(body ? body->getComponent<RunCar>() : nullptr);

    lightGroundObj = world().find("light_ground");
    farLightsObj = world().find("far_lights");
    spotLightObj = world().find("Spotlight");
}

void GameStateManager::onStart() {
    if (GameObject* body = carBody.get()) {
        if (RunCar* m = carMover.get()) m->setEnabled(true);
        if (auto* c = body->getComponent<RunCrashCheck>()) c->setEnabled(true);
    }

    // Set even when there is no car. These are static too: a run that ended with the car CRASHED
    // would otherwise hand that state to the next one.
    gameState = GameState::STARTING;
    carState = CarState::GOING;
    carHitState = CarHitState::NONE;

    // The high beam starts off; the high-beam button switches the rig on and off again.
    if (GameObject* s = spotLightObj.get())
        if (auto* l = s->getComponent<Light>()) l->setEnabled(false);
    // The pool of light is switched off as a whole object, while the spotlight and the glow lose
    // only their light or renderer and their objects stay active.
    if (GameObject* g = lightGroundObj.get()) g->setActive(false);
    if (GameObject* f = farLightsObj.get())
        if (auto* r = f->getComponent<MeshRenderer>()) r->setEnabled(false);
}

}  // namespace dravio
