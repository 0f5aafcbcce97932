#include "game/core/selected_car.hpp"

#if __has_include("game/save/globals.hpp")
#include "game/save/globals.hpp"

namespace dravio {
int selectedCarIndex() { return Globals::selectedCar; }
void setSelectedCarIndex(int index) { Globals::selectedCar = index; }
}  // namespace dravio

#else
#include "engine/core/registry.hpp"

namespace dravio {
namespace {
int standInSelectedCar = 0;  // index of the car chosen in the garage
}
int selectedCarIndex() { return standInSelectedCar; }
void setSelectedCarIndex(int index) { standInSelectedCar = index; }

DRAVIO_STATIC_FIELDS(Globals) { v("selectedCar", standInSelectedCar); }
}  // namespace dravio
#endif
