/*
 * Registers a marker component with the engine; there is no behaviour here.
 */
#include "game/car/camera_shaker_mover_all.hpp"

#include "engine/core/registry.hpp"

namespace dravio {
DRAVIO_REGISTER_COMPONENT(CameraShakerMoverAll);
}  // namespace dravio
