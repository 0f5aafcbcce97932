#pragma once
// The game's storage units, made once per process on first use: "settings", "statistics" and
// "persistent" mirror into the platform store, "temporary" lives in memory only.
// Every value of the game is kept in "persistent".
#include <string>

#include "game/save/storage_unit.hpp"

namespace dravio {

class fgStorage {
public:
    static StorageUnit& Settings();
    static StorageUnit& Statistics();
    static StorageUnit& Persistent();
    static StorageUnit& Temporary();

    // Makes the units again from the current platform store (a store swapped in tests).
    static void Reload();
};

}  // namespace dravio
