#pragma once
// RandomCarSpawner: the traffic pool of a level. One copy of each traffic template is built at
// the start and parked; while the run is on, a parked car is released every 0.7 s into a free
// spot 1475 to 1899 units ahead of the player, up to a cap that climbs from 8 to 14 every 25 s
// and starts over. It also answers "which car is next ahead in this lane" for the traffic and for
// the player's high beam.
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace dravio {

class RunCar;
class TrafficMover;

class RandomCarSpawner : public Component {
    DRAVIO_COMPONENT(RandomCarSpawner)
public:
    static constexpr int kStartCap = 8;      // cars on the road at the start of a run
    static constexpr int kCapWrap = 15;      // the cap climbing to this starts over at kStartCap
    static constexpr float kCapStep = 25.f;  // seconds between two raises of the cap
    static constexpr int kSpawnAheadMin = 1475, kSpawnAheadMax = 1900;  // world units ahead of the player
    static constexpr float kAreaMargin = 5.f;  // free road kept before and after a released car

    std::vector<std::string> traffics;  // template paths; the pool holds one copy of each
    std::vector<float> lanes;           // x of lanes 0..3
    float spawnInterval = 0.7f;         // seconds between spawn attempts
    double nextSpawnTime = 0;
    int maxActiveTrafficNo = kStartCap;
    std::vector<TrafficMover*> activeTrafficList;
    std::vector<TrafficMover*> passiveTrafficList;
    float carMaxSpeed = 0.f;
    float trafficMinSpeed = 0.f, trafficMaxSpeed = 0.f;

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFixedUpdate() override;

    TrafficMover* getTrafficAhead(int laneNo, float ourPosZ, float frontLength, float backLength, float from,
                                  float to) const;
    float getTrafficSpeedAheadV2(int laneNo, float ourPosZ, float frontLength, float backLength, float from,
                                 float to) const;
    const std::vector<float>& getLanes() const { return lanes; }
    void disableTraffic(TrafficMover* tm);
    bool isAreaEmpty(int laneNo, float checkPosZ, const TrafficMover* ourTrafficMover) const;
    void SpawnCar(TrafficMover* traffic, int laneNo, float speed, float randomZAhead);

    // Every pool car, in template order.
    const std::vector<TrafficMover*>& pool() const { return pool_; }
    RunCar* carMover() const { return carMover_; }

private:
    void initTraffic();
    Routine warmUpGraphics();
    Routine difficultyManager();
    float playerZ() const;

    RunCar* carMover_ = nullptr;
    std::vector<TrafficMover*> pool_;
    bool lanesReported_ = false;
};

}  // namespace dravio
