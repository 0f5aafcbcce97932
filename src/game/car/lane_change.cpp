/*
 * Steers the car to another lane by driving its horizontal steering value over many frames, not by
 * moving it directly. goToLane checks the request and measures the sideways distance, and strafe
 * runs as a routine on the car until the change is over.
 */
#include "game/car/lane_change.hpp"

#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "game/car/car_mover.hpp"

namespace dravio {

namespace {
constexpr float kMinDistance = 5.f;  // closer than this to the lane centre: no lane change
}  // namespace

void LaneChange::goToLane(CarMover& car, int laneNo) {
    // A request made during a running change is dropped, not queued, so two routines never steer
    // at once.
    if (strafing) return;
    const std::vector<float> lanes = CarMover::getLanes();
    if (laneNo < 0 || laneNo >= static_cast<int>(lanes.size())) {
        log::error("CarMover: no lane {} to change into ({} lanes)", laneNo, lanes.size());
        return;
    }
    const float d = lanes[static_cast<size_t>(laneNo)] - car.getPosX();
    if (std::fabs(d) > kMinDistance) car.startRoutine(strafe(car, std::fabs(d), d > 0.f ? 1 : -1));
}

Routine LaneChange::strafe(CarMover& car, float amount, int direction) {
    strafing = true;
    const float goal = car.getPosX() + amount * static_cast<float>(direction);
    float remaining = amount;
    while (true) {
        const float dt = Time::deltaTime();
        // The cut-off grows with speed, so a faster car stops steering out earlier: at curSpeed 70
        // it is 70 / 35 + 5.2 = 7.2 units before the goal.
        if (remaining < car.curSpeed / 35.f + 5.2f) {
            // Nearly there: let the steering come back, and stop once it swings past centre.
            if (car.horizontal < 0.f) {
                strafing = false;
                car.horizontal = 0.f;
                co_return;
            }
            car.horizontal -= 17.f * static_cast<float>(direction) * dt;
        } else {
            car.horizontal = clampf(car.horizontal + 4.f * static_cast<float>(direction) * dt, -1.f, 1.f);
            remaining = direction > 0 ? goal - car.getPosX() : car.getPosX() - goal;
        }
        co_await NextFrame{};
    }
}

}  // namespace dravio
