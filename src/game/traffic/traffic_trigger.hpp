#pragma once
// TrafficTrigger: a volume on a traffic car's own object that reacts to the player's body
// touching it: the car is knocked into its hit state and shoved forward a little.
#include "engine/core/component.hpp"

namespace dravio {

class RunCar;
class TrafficMover;
class TrafficCrashedMover;

class TrafficTrigger : public Component {
    DRAVIO_COMPONENT(TrafficTrigger)
public:
    static constexpr float kShove = 0.02f;  // forward shove per unit of player speed, world units

    void onStart() override;
    void onTriggerEnter(const TriggerContact& contact) override;

private:
    RunCar* carMover_ = nullptr;
    TrafficMover* mover_ = nullptr;
    TrafficCrashedMover* crashed_ = nullptr;
};

}  // namespace dravio
