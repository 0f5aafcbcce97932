/*
 * Works the hit state on top of TrafficMover: each frame it takes speed off the mover and may turn
 * the car, while the mover goes on moving it and decides when it blinks out. The lamp switches
 * look up their parts themselves, so they also work while this component is off or before
 * onCreate().
 */
#include "game/traffic/traffic_crashed_mover.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "game/traffic/traffic_mover.hpp"
#include "game/vehicle/signal_blinker.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(TrafficCrashedMover);

void TrafficCrashedMover::fields(FieldVisitor& v) {
    v("rotateRight", rotateRight).range(-1, 1).about("side of the hit: +1, -1, or 0 for straight from behind");
    v("stopsOn", stopsOn).about("the stop lamps are lit");
}

// found_ is set before the lookups, so they run once; a part that is missing then stays null for
// good.
void TrafficCrashedMover::findParts() {
    if (found_) return;
    found_ = true;
    GameObject& me = gameObject();
    mover_ = me.getComponent<TrafficMover>();
    signalLeft_ = me.findChild("signal_left");
    signalRight_ = me.findChild("signal_right");
    stopLeft_ = me.findChild("stop_left");
    stopRight_ = me.findChild("stop_right");
    mirrorLeft_ = stopLeft_ ? stopLeft_->findChild("left_flare_mirror") : nullptr;
    mirrorRight_ = stopRight_ ? stopRight_->findChild("right_flare_mirror") : nullptr;
}

void TrafficCrashedMover::onCreate() {
    findParts();
    turnFlareMirrorsOff();
    stopsOn = false;
}

// Gives the next hit its full swerve again; the rotation itself is put back by
// TrafficMover::reset().
void TrafficCrashedMover::onEnable() { swerve_ = 0.f; }

void TrafficCrashedMover::onUpdate() {
    if (!mover_) return;
    const float dt = Time::deltaTime();
    const float speed = mover_->getSpeed();
    if (speed > 0.f) mover_->setSpeed(std::max(0.f, speed - kStopRate * dt));
    // The hit car slews a little away from the side it was hit on while it still rolls.
    if (rotateRight != 0 && mover_->getSpeed() > 0.f && swerve_ < kSwerveDegrees) {
        // The last step is cut to land on the limit: at 0.02 s a frame turns 0.6 degrees, 13
        // frames make 7.8 and the 14th adds just 0.2.
        const float turn = std::min(kSwerveRate * dt, kSwerveDegrees - swerve_);
        swerve_ += turn;
        transform().setRotation(transform().rotation() *
                                glm::angleAxis(glm::radians(turn * static_cast<float>(rotateRight)), Vec3(0, 1, 0)));
    }
}

void TrafficCrashedMover::turnSignalsOn(bool so) {
    findParts();
    if (!signalLeft_ || !signalRight_) return;
    SignalBlinker::switchLamp(signalLeft_, so);
    SignalBlinker::switchLamp(signalRight_, so);
}

void TrafficCrashedMover::turnFlareMirrorsOff() {
    findParts();
    if (mirrorLeft_) mirrorLeft_->setActive(false);
    if (mirrorRight_) mirrorRight_->setActive(false);
}

void TrafficCrashedMover::turnStopsOn(bool so) {
    findParts();
    // With one lamp missing neither is switched, and stopsOn keeps its old value.
    if (!stopLeft_ || !stopRight_) return;
    stopLeft_->setActive(so);
    stopRight_->setActive(so);
    turnFlareMirrorsOff();
    stopsOn = so;
}

}  // namespace dravio
