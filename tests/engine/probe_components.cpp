/*
 * Holds the one shared hook log and registers both probe components with the engine.
 */
#include "probe_components.hpp"

#include "engine/core/registry.hpp"

namespace dravio::test {
std::vector<std::string>& HookLog::lines() {
    static std::vector<std::string> l;
    return l;
}
DRAVIO_REGISTER_COMPONENT(ProbeComponent);
DRAVIO_REGISTER_COMPONENT(ProbeLink);
}  // namespace dravio::test
