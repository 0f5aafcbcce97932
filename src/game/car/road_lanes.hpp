#pragma once
// RoadLanes: the x positions of the four traffic lanes, as scene data. The traffic spawner
// owns the lanes once it is in the scene; until then the player's car reads them here.
#include <vector>

#include "engine/core/component.hpp"

namespace dravio {

class RoadLanes : public Component {
    DRAVIO_COMPONENT(RoadLanes)
public:
    std::vector<float> lanes{-33.f, -11.f, 11.f, 33.f};  // lane centres 0..3, world x

    void fields(FieldVisitor& v) override { v("lanes", lanes); }
    const std::vector<float>& getLanes() const { return lanes; }
};

}  // namespace dravio
