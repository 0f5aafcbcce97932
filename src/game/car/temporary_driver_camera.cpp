#include "game/car/temporary_driver_camera.hpp"

#include "engine/core/registry.hpp"
#include "game/car/car_controls.hpp"
#include "game/car/car_mover.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(TemporaryDriverCamera);

void TemporaryDriverCamera::onStart() {
    place();
    startRoutine(follow());
}

Routine TemporaryDriverCamera::follow() {
    // Routines run after every object's frame update, so the eye sees where the car is now.
    while (true) {
        co_await NextFrame{};
        place();
    }
}

void TemporaryDriverCamera::place() {
    CarMover* car = carcontrols::playerCar();
    if (!car) return;
    const float distance = clampf(car->cameraZMin + car->getSpeed() / 100.f, car->cameraZMin,
                                  std::max(car->cameraZMin, car->cameraZMax));
    transform().setPosition(Vec3(car->getPosX() + car->cameraX, car->cameraY, car->getPosZ() - distance));
    transform().setRotation(quatFromEuler(Vec3(pitch, 0.f, 0.f)));
}

}  // namespace dravio
