#pragma once
// Process-wide values that live for the whole run of the app and are never stored themselves:
// the cash balance and car ownership loaded at start-up, the car picked in the garage and the
// traffic warm-up flag. Scripts read them as "Globals.totalCoins" and so on.
namespace dravio {

struct Globals {
    static inline int totalCoins = 0;    // cash balance in memory, 0 or more; saved at once on every change
    static inline bool hasCar2 = false;  // cars bought with cash
    static inline bool hasCar3 = false;
    static inline bool hasCar4 = false;
    static inline bool hasCar5 = false;
    static inline int selectedCar = 0;           // index of the car chosen in the garage
    static inline bool trafficWarmedUp = false;  // the first traffic pool has settled; the count-in waits for it

    // Adds `amount` (a price taken off when negative) to the balance, which stays between 0 and
    // the largest int: a fortune never wraps round to a debt.
    static void addCoins(int amount);
};

}  // namespace dravio
