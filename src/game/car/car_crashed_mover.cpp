/*
 * Drifts its object along z each frame at the hit car's speed divided by kDrag: 42 speed units
 * become 20.
 */
#include "game/car/car_crashed_mover.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "game/core/units.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CarCrashedMover);

void CarCrashedMover::onStart() { body_ = &transform(); }

void CarCrashedMover::onUpdate() {
    if (!body_) body_ = &transform();
    Vec3 p = body_->position();
    p.z += crashedTrafficSpeed / kDrag * Time::deltaTime() * kSpeedUnit;
    body_->setPosition(p);
}

}  // namespace dravio
