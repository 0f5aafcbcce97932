/*
 * Changes the cash balance without letting it leave the range of an int, and publishes the
 * process-wide values by name.
 */
#include "game/core/globals.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/registry.hpp"

namespace dravio {

void Globals::addCoins(int amount) {
    // Added in 64 bits because an int sum could overflow before the clamp sees it. A balance of
    // 2147483600 plus 100 stops at 2147483647, and 50 minus 80 stops at 0.
    const int64_t sum = int64_t{totalCoins} + amount;
    totalCoins = static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX));
}

DRAVIO_STATIC_FIELDS(Globals) {
    v("totalCoins", Globals::totalCoins)
        .unit("cash")
        .range(0, 2147483647)
        .about("cash balance; saved at once on every change");
    v("hasCar2", Globals::hasCar2).about("car 2 is bought");
    v("hasCar3", Globals::hasCar3).about("car 3 is bought");
    v("hasCar4", Globals::hasCar4).about("car 4 is bought");
    v("hasCar5", Globals::hasCar5).about("car 5 is bought");
    v("selectedCar", Globals::selectedCar)
        .unit("car index")
        .range(0, 4)
        .about("the car chosen in the garage, 0 for car 1");
    v("trafficWarmedUp", Globals::trafficWarmedUp)
        .about("the first traffic pool has settled; the count-in waits for it");
}

}  // namespace dravio
