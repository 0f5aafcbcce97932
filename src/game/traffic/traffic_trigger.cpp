/*
 * Turns a touch by the player's body into a hit: it enables TrafficCrashedMover, gives the car a
 * speed just below the player's and plays the sounds. The shove of the parent object at the end
 * also happens when the player has already crashed.
 */
#include "game/traffic/traffic_trigger.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/run_car.hpp"
#include "game/core/scene_services.hpp"
#include "game/traffic/traffic_crashed_mover.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(TrafficTrigger);

void TrafficTrigger::onStart() {
    carMover_ = services().runCar();
    mover_ = gameObject().getComponent<TrafficMover>();
    crashed_ = gameObject().getComponent<TrafficCrashedMover>();
}

void TrafficTrigger::onTriggerEnter(const TriggerContact& contact) {
    if (contact.otherTag != "body") return;
    // Looks the parts up again while there is no player; if there still is none, speed and x count
    // as 0.
    if (!carMover_) onStart();
    const float playerSpeed = carMover_ ? carMover_->getSpeed() : 0.f;
    if (crashed_ && GameStateManager::carState != CarState::CRASHED) {
        crashed_->setEnabled(true);
        const float playerX = carMover_ ? carMover_->getPosX() : 0.f;
        crashed_->setRotateRight(playerX > transform().position().x ? -1 : 1);
        if (mover_) {
            mover_->tinyHitFront();
            // At a player speed of 100 the car leaves with 98, and TrafficCrashedMover slows it
            // from there.
            mover_->setSpeed(std::max(playerSpeed - 2.f, 0.f));
            if (SoundManager* sm = services().sound()) sm->effects.playRandomHornType(mover_->getHornType());
        }
        if (SoundManager* sm = services().sound()) sm->effects.playRandomHit();
    }
    if (GameObject* parent = gameObject().parent()) {
        Vec3 p = parent->transform.position();
        // A speed of 100 shoves the parent 2 units along z.
        p.z += playerSpeed * kShove;
        parent->transform.setPosition(p);
    }
}

}  // namespace dravio
