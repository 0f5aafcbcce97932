/*
 * Owns the four storage units in one lazily made group, so they are built together on the first
 * access to any of them.
 */
#include "game/save/fg_storage.hpp"

#include <memory>

namespace dravio {

namespace {
struct Units {
    StorageUnit settings{"settings", true};
    StorageUnit statistics{"statistics", true};
    StorageUnit persistent{"persistent", true};
    StorageUnit temporary{"temporary", false};
};
std::unique_ptr<Units> g_units;

Units& units() {
    if (!g_units) g_units = std::make_unique<Units>();
    return *g_units;
}
}  // namespace

StorageUnit& fgStorage::Settings() { return units().settings; }
StorageUnit& fgStorage::Statistics() { return units().statistics; }
StorageUnit& fgStorage::Persistent() { return units().persistent; }
StorageUnit& fgStorage::Temporary() { return units().temporary; }
// Destroys the old group, so a StorageUnit reference taken before this call must not be used after
// it; fetch it again.
void fgStorage::Reload() { g_units = std::make_unique<Units>(); }

}  // namespace dravio
