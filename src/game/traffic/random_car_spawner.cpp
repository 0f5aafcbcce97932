/*
 * Keeps a fixed pool of traffic cars and releases them ahead of the player, one attempt per spawn
 * interval. onStart derives the speed range from the player's car, fills the pool and starts the
 * routine that moves the cap on active cars. Each fixed step may then pick a parked car, a lane
 * and a distance, and SpawnCar moves the car from the passive list to the active one if the spot
 * is free. disableTraffic moves it back. The lane queries look only at the active list, so parked
 * cars are not seen by them.
 */
#include "game/traffic/random_car_spawner.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/core/run_car.hpp"
#include "game/core/scene_services.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(RandomCarSpawner);

namespace {
constexpr int kLaneCount = 4;
constexpr int kSirenOdds = 22;  // one release in this many turns the siren on
constexpr float kSpeedyRelease = 105.f;
constexpr float kWarmUpSeconds = 0.1f;  // scaled seconds the first pool gets to settle
}  // namespace

void RandomCarSpawner::fields(FieldVisitor& v) {
    v("traffics", traffics).unit("templates").about("traffic car templates; the pool holds one copy of each");
    v("lanes", lanes).unit("world units").range(-1000, 1000).about("x of lanes 0..3");
    v("spawnInterval", spawnInterval).unit("seconds (scaled)").range(0.001, 3600).about("time between spawn attempts");
    v("nextSpawnTime", nextSpawnTime).unit("seconds (scaled)").about("earliest game time of the next spawn attempt");
    v("maxActiveTrafficNo", maxActiveTrafficNo).unit("cars").range(0, 1000).about("current cap on cars on the road");
    v("carMaxSpeed", carMaxSpeed)
        .unit("speed units")
        .range(0, 1000)
        .about("the player car's top speed, read on the first frame");
    v("trafficMinSpeed", trafficMinSpeed).unit("speed units").range(0, 1000).about("lowest release speed of traffic");
    v("trafficMaxSpeed", trafficMaxSpeed).unit("speed units").range(0, 1000).about("highest release speed of traffic");
    v.property("activeTrafficCount", PropertyField(
                                         "int", [this] { return Json(activeTrafficList.size()); }, nullptr))
        .unit("cars")
        .about("cars on the road");
    v.property("passiveTrafficCount", PropertyField(
                                          "int", [this] { return Json(passiveTrafficList.size()); }, nullptr))
        .unit("cars")
        .about("parked cars, ready to be released");
}

void RandomCarSpawner::onCreate() {
    serviceAppeared();
    activeTrafficList.clear();
    passiveTrafficList.clear();
    // The first attempt waits a full interval after creation instead of coming on the first step.
    nextSpawnTime = Time::time() + spawnInterval;
    maxActiveTrafficNo = kStartCap;
}

void RandomCarSpawner::onStart() {
    carMover_ = services().runCar();
    if (!carMover_) log::warn("RandomCarSpawner: no player car (object tagged \"body\" with a CarMover)");
    carMaxSpeed = carMover_ ? carMover_->getMaxSpeed() : 0.f;
    // The car works its top speed out on its own first frame, which may come after ours.
    if (carMaxSpeed <= 0.f) carMaxSpeed = GameStateManager::getMaxSpeed();
    // Both ends grow with the player's top speed. For a top speed of 200 the range is about 49.1
    // (200 / 5.7 + 14) to 84.9 (200 / 5.5 + 48.5). The lower end stays below the upper one for any
    // top speed from zero up.
    trafficMinSpeed = carMaxSpeed / 5.7f + 14.f;
    trafficMaxSpeed = carMaxSpeed / 5.5f + 48.5f;
    // Only reported here; onFixedUpdate makes the same test and returns, which keeps lanes[laneNo]
    // in SpawnCar within bounds.
    if (lanes.size() < kLaneCount) {
        log::error("RandomCarSpawner: {} lane positions given, {} needed; no traffic is released", lanes.size(),
                   kLaneCount);
    }
    initTraffic();
    startRoutine(difficultyManager());
}

// Makes one car per template and parks it. A template that fails to load or has no TrafficMover is
// skipped, so the pool can be smaller than `traffics`.
void RandomCarSpawner::initTraffic() {
    for (const std::string& path : traffics) {
        GameObject* car = world().instantiate(path, Vec3(0.f, 0.f, TrafficMover::kParkedZ), Quat(1.f, 0.f, 0.f, 0.f));
        if (!car) continue;  // the loader has logged why
        auto* tm = car->getComponent<TrafficMover>();
        if (!tm) {
            log::error("RandomCarSpawner: traffic template '{}' has no TrafficMover on its root; left out", path);
            world().destroy(car);
            continue;
        }
        tm->setPosZ(TrafficMover::kParkedZ);
        if (GameObject* pool = car->findChild("tr_light_ground"))
            if (auto* r = pool->getComponent<MeshRenderer>()) r->setEnabled(false);
        passiveTrafficList.push_back(tm);
        pool_.push_back(tm);
    }
    // The flag is global, so once a warm-up has finished, later spawners skip it for as long as
    // the flag stays set.
    if (!Globals::trafficWarmedUp) startRoutine(warmUpGraphics());
}

Routine RandomCarSpawner::warmUpGraphics() {
    co_await WaitSeconds(kWarmUpSeconds);
    Globals::trafficWarmedUp = true;
}

// Raises the cap by one every kCapStep seconds until it equals the number of templates. If it
// reaches kCapWrap on the way, it drops back to kStartCap and climbs again. With no more templates
// than the starting cap, the loop ends at once.
Routine RandomCarSpawner::difficultyManager() {
    while (maxActiveTrafficNo < static_cast<int>(traffics.size())) {
        co_await WaitSeconds(kCapStep);
        ++maxActiveTrafficNo;
        if (maxActiveTrafficNo >= kCapWrap) maxActiveTrafficNo = kStartCap;
    }
}

float RandomCarSpawner::playerZ() const { return carMover_ ? carMover_->getPosZ() : 0.f; }

void RandomCarSpawner::onFixedUpdate() {
    if (GameStateManager::gameState != GameState::RUNNING) return;
    // Tested before the clock, so a full road does not use up an attempt: when a car is parked
    // again after the due time, the next fixed step may release one.
    if (static_cast<int>(activeTrafficList.size()) >= maxActiveTrafficNo || passiveTrafficList.empty()) return;
    if (!(Time::time() > nextSpawnTime)) return;
    if (lanes.size() < kLaneCount) return;
    // Moved on before the spot is checked, so an attempt that finds the lane blocked costs a whole
    // interval and is not repeated on the next step.
    nextSpawnTime = Time::time() + spawnInterval;

    const int index = Random::range(0, static_cast<int>(passiveTrafficList.size()));
    const int zAhead = Random::range(kSpawnAheadMin, kSpawnAheadMax);
    TrafficMover* car = passiveTrafficList[index];
    // The upper bound is left out of the draw: big cars get lane 2 or 3, the others one of 0 to 3.
    const int laneNo = car->isBig ? Random::range(2, 4) : Random::range(0, 4);
    const float z = playerZ() + static_cast<float>(zAhead);
    if (isAreaEmpty(laneNo, z, car))
        SpawnCar(car, laneNo, Random::range(trafficMinSpeed, trafficMaxSpeed), static_cast<float>(zAhead));
}

// Treats each car as a stretch from its rear to its front and asks for more than kAreaMargin
// between the stretches. For a car at 100 with 2 units behind its centre, and another at 90 with 2
// in front, the gap is 98 - 92 = 6, so the spot is free only if the margin is below 6. Cars in
// other lanes do not count.
bool RandomCarSpawner::isAreaEmpty(int laneNo, float checkPosZ, const TrafficMover* ours) const {
    const float F = ours->getFrontLength();
    const float B = ours->getBackLength();
    for (const TrafficMover* t : activeTrafficList) {
        if (t->getLaneNo() != laneNo) continue;
        const float z = t->getPosZ();
        const bool clearAhead = checkPosZ - B > z + t->getFrontLength() + kAreaMargin;
        const bool clearBehind = checkPosZ + F < z - t->getBackLength() - kAreaMargin;
        if (!clearAhead && !clearBehind) return false;
    }
    return true;
}

void RandomCarSpawner::SpawnCar(TrafficMover* traffic, int laneNo, float speed, float randomZAhead) {
    // One value out of 22 turns the siren on, about 4.5% of releases. The result is written each
    // time, so a reused car does not keep the siren setting of its last release.
    if (traffic->isAmbulance) traffic->setSiren(Random::range(0, kSirenOdds) == 5);
    // Speedy cars ignore the drawn speed and start at 105.
    traffic->setInitSpeed(traffic->isSpeedy ? kSpeedyRelease : speed);
    traffic->setLaneNo(laneNo);
    traffic->setPosX(lanes[laneNo]);
    traffic->setPosZ(playerZ() + randomZAhead);
    traffic->setLaneSwitched(false);
    traffic->markReleased();
    traffic->setEnabled(true);
    // A car belongs to one list at a time: it joins the active one here and leaves the passive one
    // next, so it cannot be drawn again while on the road.
    activeTrafficList.push_back(traffic);
    passiveTrafficList.erase(std::remove(passiveTrafficList.begin(), passiveTrafficList.end(), traffic),
                             passiveTrafficList.end());
    traffic->setCanSwitchLane(5);
}

TrafficMover* RandomCarSpawner::getTrafficAhead(int laneNo, float ourPosZ, float frontLength, float backLength,
                                                float from, float to) const {
    // A negative `from` is measured from our rear, otherwise from our front; `to` always counts
    // from the front. At position 100 with front 2 and back 3, from -5 and to 20 give a window of
    // 92 to 122, while from 5 would start it at 107.
    const float S = (from < 0.f ? ourPosZ - backLength : ourPosZ + frontLength) + from;
    const float E = ourPosZ + frontLength + to;
    TrafficMover* best = nullptr;
    float bestRear = 0.f;
    for (TrafficMover* t : activeTrafficList) {
        if (t->getLaneNo() != laneNo) continue;
        const float z = t->getPosZ();
        // Overlap is enough: a car partly inside the window counts, even if its centre lies
        // outside.
        if (z + t->getFrontLength() < S || z - t->getBackLength() > E) continue;
        const float rear = z - t->getBackLength();
        // The lowest rear wins, not the centre closest to ours, so a long car whose tail reaches
        // further back is chosen over a short one.
        if (!best || rear < bestRear) {
            best = t;
            bestRear = rear;
        }
    }
    return best;
}

// Returns -1 when the window is empty, which tells a clear lane apart from a car standing still at
// 0. Callers have to test for it before using the result as a speed.
float RandomCarSpawner::getTrafficSpeedAheadV2(int laneNo, float ourPosZ, float frontLength, float backLength,
                                               float from, float to) const {
    const TrafficMover* t = getTrafficAhead(laneNo, ourPosZ, frontLength, backLength, from, to);
    return t ? t->getSpeed() : -1.f;
}

// Changes only the lists; the car's position and enabled state are left as they are. A repeated
// call for the same car returns early, which keeps it from entering the passive list twice.
void RandomCarSpawner::disableTraffic(TrafficMover* tm) {
    auto it = std::find(activeTrafficList.begin(), activeTrafficList.end(), tm);
    if (it == activeTrafficList.end()) return;  // already parked
    activeTrafficList.erase(it);
    passiveTrafficList.push_back(tm);
}

}  // namespace dravio
