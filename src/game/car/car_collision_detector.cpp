/*
 * Decides what a contact with a traffic car does to the player's car, and brings the car back
 * afterwards. onTriggerEnter sorts a new contact into a crash, a side scrape or a tap on the back;
 * onTriggerStay keeps acting while the contact lasts, and onTriggerExit undoes the side-scrape
 * state. A crash swaps CarMover for CarCrashedMover and starts resetGame, which swaps them back
 * after a delay and starts the blink. onFixedUpdate steps the blink and ends it by setting the car
 * state to GOING. findParts must have found the body's CarMover, or contacts and fixed steps do
 * nothing.
 */
#include "game/car/car_collision_detector.hpp"

#include <algorithm>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/car_crashed_mover.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/traffic/ambulance_controller.hpp"
#include "game/traffic/traffic_crashed_mover.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CarCollisionDetector);

namespace {

constexpr float kBackTapGap = 1.f;       // a car pushing a traffic car's back is held this far below it
constexpr float kBackTapSideways = 5.f;  // more than this off-centre, the tapped car swerves away

// Lamps and light pools keep their own switching while the body blinks.
bool keepsLitWhileBlinking(const GameObject& go) {
    static constexpr const char* kNames[] = {"light_ground", "far_lights", "stop_left", "stop_right", "stop_middle"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return go.name == n; });
}

GameObject* rootOf(GameObject* go) {
    while (go && go->parent()) go = go->parent();
    return go;
}

// Depth first, testing a parent before its children, so the match nearest the top of a branch
// wins. A null root gives null.
GameObject* findTagged(GameObject* root, std::string_view tag) {
    if (!root) return nullptr;
    if (root->tag == tag) return root;
    for (GameObject* c : root->children())
        if (GameObject* f = findTagged(c, tag)) return f;
    return nullptr;
}

}  // namespace

void CarCollisionDetector::fields(FieldVisitor& v) {
    v("explosion", explosion).unit("template").about("template of the crash effect");
    v("singleBlinkLength", blinker.singleBlinkLength)
        .unit("seconds (scaled)")
        .range(0.001, 60)
        .about("time between two visibility toggles of a blink");
    v("blinkCarOn", blinker.blinkCarOn).about("the car is blinking after a recovery");
    v("curBlinkNo", blinker.curBlinkNo).unit("count").about("toggles done in the current blink");
    v("curBlinkTimer", blinker.curBlinkTimer).unit("seconds (scaled)").about("time since the last toggle");
}

void CarCollisionDetector::findParts() {
    GameObject* body = gameObject().tag == "body" ? &gameObject() : world().findWithTag("body");
    if (!body) {
        log::error("CarCollisionDetector: no object tagged \"body\"");
        return;
    }
    // These are plain pointers kept from start-up on, so the body's components have to stay in
    // place as long as this detector uses them. CarMover is essential; the other parts are checked
    // for null where they are used.
    carMover_ = body->getComponent<CarMover>();
    carTransform_ = &body->transform;
    carCrashedMover_ = body->getComponent<CarCrashedMover>();
    ambulanceController_ = body->getComponent<AmbulanceController>();
    carBoxCollider_ = body->getComponent<BoxCollider>();
    if (!carMover_) log::error("CarCollisionDetector: the body has no CarMover");
    if (!carBoxCollider_) log::warn("CarCollisionDetector: the body has no BoxCollider, so it never touches traffic");
    // The body's own hierarchy is searched before the whole scene, so that with two cars present
    // the blink picks this car's renderers.
    GameObject* fullBody = findTagged(rootOf(body), "full_body");
    if (!fullBody) fullBody = world().findWithTag("full_body");
    std::vector<MeshRenderer*> blinking;
    if (fullBody)
        for (MeshRenderer* r : fullBody->getComponentsInChildren<MeshRenderer>(true))
            if (!keepsLitWhileBlinking(r->gameObject())) blinking.push_back(r);
    blinker.setRenderers(std::move(blinking));
}

void CarCollisionDetector::onStart() { findParts(); }

// Both components must sit on the parent of the touched collider. On false either output may be
// null, so callers return before using them.
bool CarCollisionDetector::findTraffic(const TriggerContact& c, TrafficMover*& tm, TrafficCrashedMover*& tcm) const {
    tm = c.otherParent ? c.otherParent->getComponent<TrafficMover>() : nullptr;
    tcm = c.otherParent ? c.otherParent->getComponent<TrafficCrashedMover>() : nullptr;
    return tm && tcm && carMover_;
}

void CarCollisionDetector::onTriggerEnter(const TriggerContact& c) {
    // New contacts count in the GOING state alone; a crashed or blinking car passes this point
    // without a hit.
    if (GameStateManager::carState != CarState::GOING) return;
    TrafficMover* tm;
    TrafficCrashedMover* tcm;
    if (!findTraffic(c, tm, tcm)) return;
    const float mySpeed = carMover_->getSpeed();
    const float trafficSpeed = tm->getSpeed();
    // Tested before the trigger tags, so a fast enough hit is a crash from whichever side it
    // comes. At 90 against 55 the difference is exactly 35 and the car crashes; against 56 the tag
    // decides.
    if (mySpeed - trafficSpeed >= kCrashSpeedDiff) {
        crash(tm, tcm, mySpeed, trafficSpeed);
    } else if (c.otherTag == "left_trigger") {
        sideHit(tm, tcm, 1, true);
    } else if (c.otherTag == "right_trigger") {
        sideHit(tm, tcm, -1, false);
    } else if (c.otherTag == "back_trigger") {
        backHit(tm, tcm);
    }
}

void CarCollisionDetector::crash(TrafficMover* tm, TrafficCrashedMover* tcm, float mySpeed, float trafficSpeed) {
    // Set first, because onTriggerEnter reads it: a second traffic car touched from here on cannot
    // start another crash.
    GameStateManager::carState = CarState::CRASHED;
    GameStateManager::timesCrashed += 1;
    const Vec3 at(carMover_->getPosX(), kExplosionY,
                  carMover_->getPosZ() + carMover_->getFrontLength() - kExplosionBack);
    if (!explosion.empty() && Assets::exists(explosion)) {
        world().instantiate(explosion, at, Quat(1.f, 0.f, 0.f, 0.f));
    } else if (!explosionMissingReported_) {
        // Remembered so that a missing template is logged at the first crash and not again at
        // later ones.
        explosionMissingReported_ = true;
        log::warn("CarCollisionDetector: explosion template '{}' not found; crashes show no explosion", explosion);
    }
    SoundManager* sm = services().sound();
    if (sm) sm->effects.playCrashAudio(mySpeed - trafficSpeed);
    // The engine pitch returns to its resting value as the mover is switched off. The car's speed
    // is left as it was, since the camera rig goes on reading it while the car is crashed.
    carMover_->resetEnginePitch();
    carMover_->setEnabled(false);
    if (carCrashedMover_) {
        carCrashedMover_->setCrashSpeed(trafficSpeed, mySpeed);
        carCrashedMover_->setEnabled(true);
    }
    if (sm) sm->fadeOutCarSounds(0.8f);
    startRoutine(resetGame());
    tcm->setEnabled(true);
    tcm->turnSignalsOn(true);
    tcm->turnStopsOn(true);
}

void CarCollisionDetector::sideHit(TrafficMover* tm, TrafficCrashedMover* tcm, int rotate, bool left) {
    // There is no floor here: a car at 18 drops to 8, under kMinSpeed, and the next fixed update
    // resets it and starts a blink.
    carMover_->setSpeed(carMover_->getSpeed() - kSideHitCost);
    // A traffic car whose crashed mover is already on gets no second horn, hit sound or swerve,
    // though the player still pays the speed.
    if (!tcm->enabled()) {
        tcm->setEnabled(true);
        tcm->setRotateRight(rotate);
        tcm->turnSignalsOn(true);
        tcm->turnStopsOn(true);
        if (SoundManager* sm = services().sound()) {
            sm->effects.playRandomHornType(tm->getHornType());
            sm->effects.playRandomHit();
        }
    }
    // Straightens the body. TINY_HIT_SIDE, set below, then keeps CarMover::leanAndTurn from
    // turning it until onTriggerExit clears the state.
    carMover_->resetRotation();
    if (left)
        carMover_->tinyHitLeft();
    else
        carMover_->tinyHitRight();
    GameStateManager::carHitState = CarHitState::TINY_HIT_SIDE;
}

void CarCollisionDetector::backHit(TrafficMover* tm, TrafficCrashedMover* tcm) {
    carMover_->tinyHitFront();
    if (tcm->enabled()) return;
    if (SoundManager* sm = services().sound()) {
        sm->effects.playRandomHornType(tm->getHornType());
        sm->effects.playRandomHit();
    }
    tcm->setEnabled(true);
    tcm->turnSignalsOn(true);
    tcm->turnStopsOn(true);
    const float dx = carMover_->getPosX() - tm->getCurPosX();
    // The signs match those of the side hits: an offset of 6 gives -1 as for the right trigger, -6
    // gives 1 as for the left, and anything within 5 either way gives 0.
    tcm->setRotateRight(dx > kBackTapSideways ? -1 : dx < -kBackTapSideways ? 1 : 0);
}

void CarCollisionDetector::onTriggerStay(const TriggerContact& c) {
    TrafficMover* tm;
    TrafficCrashedMover* tcm;
    if (!findTraffic(c, tm, tcm)) return;
    if (c.otherTag == "left_trigger") {
        // Called again for as long as the scrape lasts; the loss is scaled by frame time, on top
        // of the flat kSideHitCost taken on entry.
        carMover_->tinyHitLeft();
        carMover_->resetRotation();
    } else if (c.otherTag == "right_trigger") {
        carMover_->tinyHitRight();
        carMover_->resetRotation();
    } else if (c.otherTag == "back_trigger" && GameStateManager::carState == CarState::GOING) {
        const float mySpeed = carMover_->getSpeed();
        // Holds the pushing car just below the tapped one so that they part: 60 behind a car doing
        // 50 becomes 49. A car that is already slower keeps its speed, and the outer max stops the
        // result from going negative when the traffic is nearly standing.
        carMover_->setSpeed(std::max(0.f, std::min(mySpeed, tm->getSpeed() - kBackTapGap)));
    }
}

void CarCollisionDetector::onTriggerExit(const TriggerContact& c) {
    if (carMover_) carMover_->resetStrafeSpeed();
    // Leaves TINY_HIT alone, since a tap on the back ends by its own timer in CarMover.
    if (GameStateManager::carHitState == CarHitState::TINY_HIT_SIDE &&
        (c.otherTag == "left_trigger" || c.otherTag == "right_trigger"))
        GameStateManager::carHitState = CarHitState::NONE;
}

void CarCollisionDetector::startBlinking() { blinker.start(); }

void CarCollisionDetector::onFixedUpdate() {
    if (!carMover_) return;
    const float dt = Time::deltaTime();
    // Ends both kinds of blink. Switching the collider on serves the low-speed reset, which turned
    // it off; going back to GOING serves the crash recovery, which set BLINKING.
    if (blinker.step(dt)) {
        blinker.clear();
        if (carBoxCollider_) carBoxCollider_->setEnabled(true);
        GameStateManager::carState = CarState::GOING;
        if (ambulanceController_) ambulanceController_->blinkFinished();
    }
    // Comes after the blink's end, so if both fall in one step the car starts a new blink with its
    // collider off again. This path leaves carState as it is and relies on the disabled collider.
    if (carMover_->getSpeed() < kMinSpeed) {
        carMover_->resetCar();
        startBlinking();
        if (carBoxCollider_) carBoxCollider_->setEnabled(false);
        if (ambulanceController_) ambulanceController_->blinkStarted();
    }
}

Routine CarCollisionDetector::resetGame() {
    co_await WaitSeconds(kRecoverySeconds);
    // If the run ended during the wait, the wreck stays as it is and no blink starts.
    if (GameStateManager::gameState == GameState::FINISHED) co_return;
    GameStateManager::gameState = GameState::RUNNING;
    if (carCrashedMover_) carCrashedMover_->setEnabled(false);
    if (carMover_) {
        carMover_->setEnabled(true);
        carMover_->resetCar();
    }
    startBlinking();
    // Makes onTriggerEnter ignore traffic until the blinker reports its end in onFixedUpdate.
    GameStateManager::carState = CarState::BLINKING;
    GameStateManager::carHitState = CarHitState::NONE;
    if (ambulanceController_) ambulanceController_->blinkStarted();
}

}  // namespace dravio
