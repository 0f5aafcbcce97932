#include "game/autopilot/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/core/units.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Autopilot);
DRAVIO_STATIC_FIELDS(Autopilot) {
    v("requested", Autopilot::requested).about("the command line asked the autopilot to drive every run");
}

namespace {
constexpr int kLanes = 4;
constexpr float kReaction = 0.25f;       // seconds it allows itself before braking bites
constexpr float kBrakeMargin = 14.f;     // world units it wants left after braking to the car's pace
constexpr float kSideBehind = 8.f;       // a car this far behind our rear still blocks the lane beside
constexpr float kLaneChangeTime = 0.9f;  // seconds a lane change takes, roughly
constexpr float kComfortTime = 5.f;      // lanes further away than this (in seconds) are all "clear"
constexpr float kBetterBy = 0.8f;        // a lane must be this many seconds better to be worth a move
}  // namespace

void Autopilot::fields(FieldVisitor& v) {
    v("drive", drive).about("drive even without the command-line switch (scene data)");
    v("targetLane", targetLane).unit("lane").range(-1, 3).about("the lane it is heading for, -1 none yet");
    v("targetX", targetX).unit("world units").range(-1000, 1000).about("the x it steers to");
    v("closePasses", closePasses).unit("count").about("close passes it scored");
    v("crashes", crashes).unit("count").about("crashes so far");
    v("drivenSeconds", drivenSeconds).unit("seconds (scaled)").about("game time driven since the last crash");
    v("lookedSeconds", lookedSeconds).unit("seconds").about("real time the after-run screen in front has been shown");
    v("restarts", restarts).unit("count").about("runs it restarted from the game-over screen");
}

bool Autopilot::findParts() {
    if (!car_) {
        if ((car_ = services().car())) box_ = car_->gameObject().getComponent<BoxCollider>();
    }
    if (!spawner_) spawner_ = services().spawner();
    if (car_ && box_) {
        Vec3 lo, hi;
        box_->worldBounds(lo, hi);
        const Vec3 p = car_->transform().position();
        frontExt_ = hi.z - p.z;
        backExt_ = p.z - lo.z;
        halfW_ = std::max(hi.x - p.x, p.x - lo.x);
    } else if (car_) {
        frontExt_ = backExt_ = car_->getFrontLength();
        halfW_ = car_->getHalfWidth();
    }
    return car_ && spawner_ && spawner_->getLanes().size() >= kLanes;
}

void Autopilot::onDisable() { setPedals(false, false); }

void Autopilot::setPedals(bool gas, bool brake) {
    const bool touchPedals = GameStateManager::controllerMode == ControllerMode::ANALOG &&
                             GameStateManager::accelerationMode == AccelerationMode::MANUAL;
    const Vec2 screen(static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight()));
    // The centres of the tilt scheme's pedal zones: brake bottom left, gas bottom right.
    const Vec2 brakeAt(screen.x * 0.25f, screen.y * 0.15f), gasAt(screen.x * 0.75f, screen.y * 0.2f);
    if (touchPedals) {
        if (gas != gasDown_) Input::touchEvent(kGasFinger, gasAt, gas ? TouchPhase::Began : TouchPhase::Ended);
        if (brake != brakeDown_)
            Input::touchEvent(kBrakeFinger, brakeAt, brake ? TouchPhase::Began : TouchPhase::Ended);
    } else if (car_) {
        if (GameStateManager::accelerationMode == AccelerationMode::MANUAL) car_->setGasPressed(gas);
        car_->setBrakePressed(brake);
    }
    gasDown_ = gas;
    brakeDown_ = brake;
}

void Autopilot::readLane(int lane, LaneView& out) const {
    const float z = car_->getPosZ();
    const float v = car_->getSpeed();
    out = LaneView{};
    if (const TrafficMover* t = spawner_->getTrafficAhead(lane, z, frontExt_, backExt_, 1.f, kLookAhead)) {
        out.gap = t->getPosZ() - t->getBackLength() - (z + frontExt_);
        out.closing = v - t->getSpeed();
        out.time = out.closing > 0.f ? out.gap / (out.closing * kSpeedUnit) : 1e9f;
    }
    // Beside us, and what we would run into while moving across.
    const float reach = std::max(8.f, out.closing * kSpeedUnit * kLaneChangeTime);
    if (spawner_->getTrafficAhead(lane, z, frontExt_, backExt_, -kSideBehind, reach)) out.free = false;
}

void Autopilot::chooseLane(const LaneView* lanes) {
    const auto& xs = spawner_->getLanes();
    // Lanes come from fields (scene data, scripts): one outside the road's lanes starts over
    // from the lane the car is in.
    const int here = std::clamp(car_->getCurLaneNo(), 0, kLanes - 1);
    if (targetLane < 0 || targetLane >= kLanes) targetLane = here;
    // Still moving across: stay on it unless the lane we are heading for closed up.
    if (targetLane != here && std::fabs(car_->getPosX() - xs[targetLane]) > 3.f) {
        if (!lanes[targetLane].free && lanes[here].time > kLaneChangeTime) targetLane = here;
        return;
    }
    targetLane = here;
    const float stay = std::min(lanes[here].time, kComfortTime);
    int best = here;
    float bestTime = stay;
    for (int d : {-1, 1}) {
        const int j = here + d;
        if (j < 0 || j >= kLanes || !lanes[j].free) continue;
        const float t = std::min(lanes[j].time, kComfortTime);
        // A slightly better lane is not worth the move; a clearly better one is.
        if (t > bestTime + kBetterBy || (t > bestTime && stay < kComfortTime * 0.5f && t >= kComfortTime)) {
            best = j;
            bestTime = t;
        }
    }
    targetLane = best;
}

float Autopilot::seekClosePass(const LaneView* lanes) const {
    const auto& xs = spawner_->getLanes();
    if (targetLane < 0 || targetLane >= kLanes) return car_->getPosX();
    const float laneX = xs[targetLane];
    if (car_->getSpeed() <= kPassSpeed + 2.f || std::fabs(car_->getPosX() - laneX) > 8.f) return laneX;
    const float z = car_->getPosZ();
    float best = laneX;
    float bestDist = 1e9f;
    for (int d : {-1, 1}) {
        const int j = targetLane + d;
        if (j < 0 || j >= kLanes) continue;
        // The next car beside or just ahead in the neighbouring lane that we are overtaking.
        const TrafficMover* t = spawner_->getTrafficAhead(j, z, frontExt_, backExt_, -kSideBehind, 60.f);
        if (!t || t->getSpeed() >= car_->getSpeed()) continue;
        const float along = t->getPosZ() - z;
        if (std::fabs(along) >= bestDist) continue;
        // Close enough to count, far enough to never touch.
        const float sideGap = t->getHalfWidth() + halfW_ + kClearance;
        const float want = xs[j] - static_cast<float>(d) * sideGap;
        if (d * (want - laneX) <= 0.f) continue;  // the lane spacing is already close enough
        best = want;
        bestDist = std::fabs(along);
    }
    return best;
}

bool Autopilot::mustBrake(const LaneView* lanes, bool& liftOff) const {
    const auto& xs = spawner_->getLanes();
    const float x = car_->getPosX();
    liftOff = false;
    bool brake = false;
    for (int i = 0; i < kLanes; ++i) {
        // Only the lanes whose traffic our body can touch from where it is now.
        if (std::fabs(x - xs[i]) > halfW_ + 8.f + 1.5f) continue;
        const LaneView& l = lanes[i];
        if (l.closing <= 0.f) continue;
        const float stopping = l.closing * l.closing / (2.f * kBraking) * kSpeedUnit;
        const float need = stopping + l.closing * kSpeedUnit * kReaction + kBrakeMargin;
        // Changing lanes beats braking when the move is still possible.
        const bool escaping = targetLane != i && targetLane >= 0 && targetLane < kLanes && lanes[targetLane].free &&
                              l.time > kLaneChangeTime;
        if (l.gap < need && !escaping) brake = true;
        if (l.gap < need * 2.f) liftOff = true;
    }
    return brake;
}

void Autopilot::countPasses() {
    for (const TrafficMover* t : spawner_->activeTrafficList) {
        const bool known = std::find(rewarded_.begin(), rewarded_.end(), t) != rewarded_.end();
        if (t->wowScored && !known) {
            rewarded_.push_back(t);
            ++closePasses;
        } else if (!t->wowScored && known) {
            rewarded_.erase(std::find(rewarded_.begin(), rewarded_.end(), t));
        }
    }
}

void Autopilot::onUpdate() {
    if (!driving() || !findParts()) return;
    if (GameStateManager::controllerMode != ControllerMode::ANALOG) {
        log::info("autopilot: switching to tilt steering");
        GameStateManager::controllerMode = ControllerMode::ANALOG;
    }
    const bool crashed = GameStateManager::carState == CarState::CRASHED;
    if (crashed && !wasCrashed_) {
        ++crashes;
        log::info("autopilot: crashed after {:.1f} s with {} close passes", drivenSeconds, closePasses);
        drivenSeconds = 0.f;
    }
    wasCrashed_ = crashed;
    countPasses();
    if (crashed || GameStateManager::gameState != GameState::RUNNING) {
        setPedals(false, false);
        Input::setAcceleration(Vec3(0.f, 0.f, -1.f));
        answerAfterRunScreens();
        return;
    }
    lookedSeconds = 0.f;
    drivenSeconds += Time::deltaTime();

    LaneView lanes[kLanes];
    for (int i = 0; i < kLanes; ++i) readLane(i, lanes[i]);
    chooseLane(lanes);
    targetX = seekClosePass(lanes);

    // Steering: the car moves sideways in proportion to the tilt, so a plain proportional
    // lean onto the target x settles without overshoot.
    const float h = std::clamp((targetX - car_->getPosX()) * kSteerGain, -1.f, 1.f);
    Input::setAcceleration(Vec3(h * kTiltForFullLock, 0.f, -1.f));

    bool liftOff = false;
    const bool brake = mustBrake(lanes, liftOff);
    setPedals(!brake && !liftOff, brake);
}

void Autopilot::answerAfterRunScreens() {
    // Only the full HUD has screens to answer; the bare one of a scene without an interface
    // leaves the next run to whoever drives the engine.
    using Screen = RunHud::AfterRunScreen;
    RunHud* hud = services().hud();
    Screen screen = hud ? hud->afterRunScreen() : Screen::None;
    if (screen == Screen::GameOver && GameStateManager::gameState != GameState::FINISHED) screen = Screen::None;
    const char* answer = screen == Screen::ContinueOffer ? "dailyContinueRejected"
                         : screen == Screen::GameOver    ? "restartPressed"
                                                         : nullptr;
    if (!answer) {
        lookedSeconds = 0.f;
        return;
    }
    // The game-over screen stops the game's clock: the wait is on the real one.
    lookedSeconds += Time::unscaledDeltaTime();
    if (lookedSeconds < kAnswerSeconds) return;
    lookedSeconds = 0.f;
    log::info("autopilot: {} on the after-run screen", answer);
    if (screen == Screen::GameOver) ++restarts;
    hud->answerAfterRunScreen(screen);
}

}  // namespace dravio
