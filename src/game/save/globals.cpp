/*
 * Lists the cash, car and traffic values of Globals under their names in the engine's registry of
 * static fields.
 */
#include "game/save/globals.hpp"

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_STATIC_FIELDS(Globals) {
    v("totalCoins", Globals::totalCoins);
    v("hasCar2", Globals::hasCar2);
    v("hasCar3", Globals::hasCar3);
    v("hasCar4", Globals::hasCar4);
    v("hasCar5", Globals::hasCar5);
    v("selectedCar", Globals::selectedCar);
    v("trafficWarmedUp", Globals::trafficWarmedUp);
}

}  // namespace dravio
