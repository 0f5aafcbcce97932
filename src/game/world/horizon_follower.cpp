#include "game/world/horizon_follower.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(HorizonFollower);

void HorizonFollower::onStart() {
    place();
    startRoutine(follow());
}

void HorizonFollower::place() {
    if (!camera_) camera_ = world().findWithTag("MainCamera");
    if (camera_) transform().setPositionZ(camera_->transform.position().z + distanceAhead);
}

// Routines run after every component's frame update, so this sees where the camera ended up.
Routine HorizonFollower::follow() {
    while (true) {
        co_await NextFrame{};
        place();
    }
}

}  // namespace dravio
