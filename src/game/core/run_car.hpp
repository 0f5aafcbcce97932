#pragma once
// RunCar: the player's car as the run's state and the traffic know it: where it is, how fast it
// goes, how wide it is. RunCrashCheck: the car's crash checks. The car template carries both
// switched off, and GameStateManager switches them on when the run starts. CarMover and
// CarCollisionDetector are the classes behind them; core names neither.
#include "engine/core/component.hpp"

namespace dravio {

class RunCar : public Component {
public:
    // The class data files and messages name for it.
    static constexpr const char* kTypeName = "CarMover";

    virtual float getSpeed() const = 0;      // speed units
    virtual float getMaxSpeed() const = 0;   // speed units
    virtual float getPosX() const = 0;       // world x of the body
    virtual float getPosZ() const = 0;       // world z of the body: how far down the road
    virtual float getHalfWidth() const = 0;  // half the car's width, world units
    // Back to the base sideways speed (after a traffic car it was pushed away from).
    virtual void resetStrafeSpeed() = 0;
};

class RunCrashCheck : public Component {};

}  // namespace dravio
