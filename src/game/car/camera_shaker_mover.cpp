/*
 * Carries the camera down the road from a routine that calls step once a frame: it advances by the
 * car's speed, corrects the gap to the car, takes the car's x plus an offset and adds any running
 * shake. onStart must copy the car's distance limits and place the eye before the routine starts,
 * because step works from those values. While the car is crashed the gap and the sideways follow
 * are skipped, so the eye flies on at the speed the car still reports. The two shake calls just
 * set values that step uses up.
 */
#include "game/car/camera_shaker_mover.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CameraShakerMover);

void CameraShakerMover::fields(FieldVisitor& v) {
    v("speed", speed)
        .unit("world units per second per speed unit")
        .range(0, 100)
        .about("how far the camera moves per unit of car speed");
    v("distanceSmooth", distanceSmooth)
        .unit("per second")
        .range(0, 1000)
        .about("how fast a camera distance error is taken out");
    v("minCameraDistance", minCameraDistance)
        .unit("world units")
        .about("the car's cameraZMin, taken on the first frame");
    v("maxCameraDistance", maxCameraDistance)
        .unit("world units")
        .about("the car's cameraZMax, taken on the first frame");
    v("carCameraDistance", carCameraDistance).unit("world units").about("car z - camera z this frame");
    v("carCameraDistanceToBe", carCameraDistanceToBe)
        .unit("world units")
        .about("the wanted car-to-camera distance this frame");
    v("curCarSpeed", curCarSpeed).unit("speed units").about("the car's speed this frame");
    v("initCameraPos", initCameraPos).unit("world units").about("the camera's position on its first frame");
    v("shakeAmount", shakeAmount).range(0, 1000).about("strength of the shake");
    v("shakeDuration", shakeDuration)
        .unit("seconds (scaled)")
        .range(-1000000, 1000000)
        .about("shake time left; no shake while below 0");
    v("randNrX", randNrX).unit("world units").about("this frame's random sideways shake");
}

void CameraShakerMover::onCreate() {
    serviceAppeared();
    // The eye takes no pointer events; the HUD's camera does.
    if (auto* cam = gameObject().getComponent<Camera>()) cam->eventMask = 0;
}

void CameraShakerMover::onStart() {
    initCameraPos = transform().position();
    restX_ = initCameraPos.x;
    carMover.reset(services().car());
    if (CarMover* car = carMover.get()) {
        minCameraDistance = car->cameraZMin;
        maxCameraDistance = car->cameraZMax;
        transform().setPositionY(car->cameraY);
    } else {
        log::warn("CameraShakerMover: no car (a CarMover tagged \"body\"); the eye stays where it is");
    }
    transform().setRotation(quatFromEuler(Vec3(PITCH, 0.f, 0.f)));
    startRoutine(follow());
}

// Routines run after every component's frame update: the eye follows the car where it is now,
// not where it was a frame ago (at top speed that is 20 units).
Routine CameraShakerMover::follow() {
    co_await WaitSeconds(0.0);  // this frame, once the car has moved
    while (true) {
        step(Time::deltaTime());
        co_await NextFrame{};
    }
}

void CameraShakerMover::step(float dt) {
    CarMover* car = carMover.get();
    if (!car) return;
    curCarSpeed = car->getSpeed();
    Vec3 p = transform().position();
    // With speed at its default this is the same advance that CarMover::move makes, so at a steady
    // speed the gap holds and the correction below has little left to remove.
    p.z += curCarSpeed * dt * speed;
    if (GameStateManager::carState != CarState::CRASHED) {
        carCameraDistance = car->getPosZ() - p.z;
        const float hi = std::max(minCameraDistance, maxCameraDistance);
        // The wanted gap grows by one world unit per 100 speed units: limits of 2 and 5 at speed
        // 150 give 3.5. If the car's maximum is below its minimum, hi equals the minimum and the
        // gap stays there.
        carCameraDistanceToBe = clampf(minCameraDistance + curCarSpeed / 100.f, minCameraDistance, hi);
        // Too wide a gap moves the eye forward, too narrow a one moves it back. An error of 2 with
        // dt 0.02 and a smoothing of 10 shrinks by 0.4 this frame.
        p.z += (carCameraDistance - carCameraDistanceToBe) * dt * distanceSmooth;
        p.x = car->getPosX() + car->cameraX;
        restX_ = p.x;
    }
    if (shakeDuration >= 0.f) {
        randNrX = Random::range(-shakeAmount, shakeAmount);
        // A draw of 3.5 at speed 100 with dt 0.02 gives 0.84, which the clamp cuts to SHAKE_REACH.
        // In the crashed state x is not taken afresh from the car, so these offsets add up and the
        // clamp is what bounds them.
        p.x += dt * randNrX * curCarSpeed * SHAKE_GAIN;
        // Around where the eye rests this frame: beside the car, or where the crash left it.
        p.x = clampf(p.x, restX_ - SHAKE_REACH, restX_ + SHAKE_REACH);
        shakeDuration -= dt;
    }
    transform().setPosition(p);
}

void CameraShakerMover::shakeWithSpeed(float s) {
    shakeAmount = 3.5f;
    // Faster means longer: a speed of 100 shakes for 0.1 + 0.2 = 0.3 seconds.
    shakeDuration = s / 1000.f + 0.2f;
}

void CameraShakerMover::shakeWithDuration(float duration) { shakeDuration = duration; }

}  // namespace dravio
