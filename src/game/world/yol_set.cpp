/*
 * Registers YolSet with the engine; the component's code is in its header.
 */
#include "game/world/yol_set.hpp"

#include "engine/core/registry.hpp"

namespace dravio {
DRAVIO_REGISTER_COMPONENT(YolSet);
}  // namespace dravio
