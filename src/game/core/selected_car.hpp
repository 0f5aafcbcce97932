#pragma once
// The index (0 to 4) of the car picked in the garage, kept in the process-wide `Globals` record.
#include "game/core/globals.hpp"

namespace dravio {

inline int selectedCarIndex() { return Globals::selectedCar; }

}  // namespace dravio
