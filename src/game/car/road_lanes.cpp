/*
 * Registers RoadLanes as a component, so that scenes can hold it.
 */
#include "game/car/road_lanes.hpp"

#include "engine/core/registry.hpp"

namespace dravio {
DRAVIO_REGISTER_COMPONENT(RoadLanes);
}
