/*
 * Turns the car's skid flags and speed into road marks, tyre smoke and squeals. onStart finds the
 * parts and saves where the two marks sit under the car; the fixed step does nothing until that
 * has set ready_. onFixedUpdate then decides left and right, and grows the marks while a skid
 * lasts. When it ends, the marks are detached and canReset is set, so the next skid first brings
 * them back under the car. smokeTimer and soundTimer pace the effects through canSkidSmoke and
 * canSkidSound, which onFixedUpdate reads.
 */
#include "game/car/skid_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particle_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(SkidManager);

void SkidManager::fields(FieldVisitor& v) {
    v("carSpeed", carSpeed).unit("speed units").about("the car's speed this frame");
    v("bothShouldSkid", bothShouldSkid).about("both wheels lay marks (braking or launch)");
    v("leftShouldSkid", leftShouldSkid).about("only the left mark is laid");
    v("rightShouldSkid", rightShouldSkid).about("only the right mark is laid");
    v("skidding", skidding).about("marks are being laid");
    v("canReset", canReset).about("the marks may be put back at the next chance");
    v("canSkidSmoke", canSkidSmoke).about("skids raise smoke");
    v("canSkidSound", canSkidSound).about("skids play the skid sound");
}

// Searches from the root of the hierarchy, so this component may sit on any object of the car. The
// root is tested by name first, then its children; callers must expect null.
GameObject* SkidManager::findInCar(const char* name) const {
    GameObject& root = transform().root()->gameObject();
    if (root.name == name) return &root;
    return root.findChild(name);
}

void SkidManager::onStart() {
    GameObject& root = transform().root()->gameObject();
    // The nearest CarMover wins: this object's own, then one anywhere in the car, then the one the
    // scene services know.
    CarMover* mover = gameObject().getComponent<CarMover>();
    if (!mover) mover = root.getComponentInChildren<CarMover>(true);
    if (!mover) mover = services().car();
    car.reset(mover);
    skidLeft = findInCar("skid_left");
    skidRight = findInCar("skid_right");
    if (!car || !skidLeft || !skidRight) {
        log::error(
            "SkidManager on '{}': the car needs a CarMover and the marks \"skid_left\" and \"skid_right\"; "
            "no skids",
            gameObject().name);
        return;
    }
    // Saved before a skid can detach the marks: afterwards their parent is null and their local
    // pose is a world pose, so resetSkid could not work out where they belong.
    initParentLeft = skidLeft->transform.parent();
    initParentRight = skidRight->transform.parent();
    initPosLeft = skidLeft->transform.localPosition();
    initPosRight = skidRight->transform.localPosition();
    initRotLeft = skidLeft->transform.localRotation();
    initRotRight = skidRight->transform.localRotation();
    auto smokeOf = [this](const char* name) {
        GameObject* go = findInCar(name);
        return go ? go->getComponent<ParticleSystem>() : nullptr;
    };
    // Smoke is optional: a missing particle object leaves the reference empty, and its uses test
    // for that.
    smokeLeft.reset(smokeOf("particle_skid_smoke_left"));
    smokeRight.reset(smokeOf("particle_skid_smoke_right"));
    ready_ = true;
}

void SkidManager::resetSkid() {
    auto put = [](GameObject* mark, Transform* parent, const Vec3& pos, const Quat& rot) {
        if (!mark) return;
        Vec3 s = mark->transform.localScale();
        s.x = 1.f;
        mark->transform.setLocalScale(s);
        // The parent goes back first, because the saved position and rotation are relative to it.
        // Set while the mark is still detached, they would be taken as world values.
        mark->transform.setParent(parent, false);
        mark->transform.setLocalPosition(pos);
        mark->transform.setLocalRotation(rot);
        mark->setActive(false);
    };
    put(skidLeft.get(), initParentLeft, initPosLeft, initRotLeft);
    put(skidRight.get(), initParentRight, initPosRight, initRotRight);
}

// Stretches a mark by the distance driven in this step. At speed 100 with dt 0.02 the x scale
// grows by 100 * 0.02 * 8.1 = 16.2. resetSkid hides the marks, so the first call of a skid shows
// them again.
void SkidManager::grow(GameObject* mark, float dt) {
    if (!mark) return;
    if (!mark->activeSelf()) mark->setActive(true);
    Vec3 s = mark->transform.localScale();
    s.x += carSpeed * dt * MARK_GROWTH;
    mark->transform.setLocalScale(s);
}

void SkidManager::onFixedUpdate() {
    if (!ready_ || !car) return;
    CarMover* c = car.get();
    const float dt = Time::deltaTime();
    carSpeed = c->getSpeed();
    if (GameStateManager::gameState != GameState::RUNNING) return;

    brakeToSkid = c->getBrakeToSkid();
    leftToSkid = c->getLeftToSkid();
    rightToSkid = c->getRightToSkid();
    atLaunchToSkid = c->getAtLaunchToSkid();
    // The launch burn-out needs no minimum speed, unlike braking, since the car is still slow
    // then.
    bothShouldSkid = (brakeToSkid && carSpeed > BRAKE_SKID_SPEED) || atLaunchToSkid;
    // Side skids stop while smoke is held back, so a skid from steering alone ends here and its
    // marks are dropped. Braking and launch skids go on without smoke.
    if (!canSkidSmoke) {
        leftShouldSkid = rightShouldSkid = false;
    } else {
        leftShouldSkid = leftToSkid && carSpeed > SIDE_SKID_SPEED;
        rightShouldSkid = rightToSkid && carSpeed > SIDE_SKID_SPEED;
    }

    if (!bothShouldSkid && !leftShouldSkid && !rightShouldSkid) {
        // Runs once, on the step where the skid ends; later steps without a skid return straight
        // away.
        if (skidding) {
            if (smokeLeft) smokeLeft->stop();
            if (smokeRight) smokeRight->stop();
            skidding = false;
            // The marks stay on the road where they were laid.
            if (skidLeft) skidLeft->transform.setParent(nullptr, true);
            if (skidRight) skidRight->transform.setParent(nullptr, true);
            canReset = true;
        }
        return;
    }

    // The old marks are taken off the road here, at the start of the next skid, and not when the
    // last one ended. This must come before grow(), or the new mark would stretch the old one
    // where it lies.
    if (canReset) {
        resetSkid();
        canReset = false;
    }
    skidding = true;

    const bool left = bothShouldSkid || leftShouldSkid, right = bothShouldSkid || rightShouldSkid;
    if (left) grow(skidLeft.get(), dt);
    if (right) grow(skidRight.get(), dt);

    // The drag starts from the speed read at the top of this step. At 150 with dt 0.02 the car
    // drops to 150 - 0.02 * 12 = 149.76; at 210 it drops to 209.6. At 120 or below a skid costs
    // nothing.
    if (carSpeed > HARD_DRAG_SPEED) {
        c->setSpeed(carSpeed - dt * HARD_DRAG);
    } else if (carSpeed > DRAG_SPEED) {
        c->setSpeed(carSpeed - dt * DRAG);
    }

    if (canSkidSmoke) {
        startRoutine(smokeTimer());
        // This gate covers the smoke bursts as well as the squeal, so both share the half-second
        // pace set by soundTimer.
        if (canSkidSound) {
            if (left) {
                if (smokeLeft) smokeLeft->play();
                if (right && smokeRight) smokeRight->play();
            } else if (rightShouldSkid && smokeRight) {
                smokeRight->play();
            }
            if (SoundManager* sm = services().sound()) {
                if (atLaunchToSkid)
                    sm->effects.playLaunchSkidAudio();
                else
                    sm->effects.playSkidAudio();
            }
            startRoutine(soundTimer());
        }
    }
}

// One of these starts for every skidding step while smoke is allowed; they overlap, so the
// smoke is held back half a second after the first and comes back a second after the last.
Routine SkidManager::smokeTimer() {
    // Smoke stays allowed during this first wait. A routine started at 0 s clears the flag at 0.5
    // s and sets it again at 1 s.
    co_await WaitSeconds(PUFF_GAP);
    canSkidSmoke = false;
    co_await WaitSeconds(PUFF_GAP);
    canSkidSmoke = true;
}

Routine SkidManager::soundTimer() {
    // Cleared before the wait, so the steps that follow find the gate shut for PUFF_GAP seconds.
    canSkidSound = false;
    co_await WaitSeconds(PUFF_GAP);
    canSkidSound = true;
}

}  // namespace dravio
