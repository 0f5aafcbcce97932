#include "engine/ui/panel.hpp"

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Panel);

}  // namespace dravio
