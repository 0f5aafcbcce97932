#pragma once
// StoredProgress — the saved cash balance and the cars bought with it, brought into `Globals`.
// The start-up scene does it once per program run. A run scene opened straight (--scene, a
// script's "load", a test) does it too, before anything reads the balance: otherwise the
// balance in memory would read 0 and the first game over would store score + 0 over the
// saved cash.
namespace dravio {

class StoredProgress {
public:
    // Whether Globals holds the stored values in this program run. Scripts read it as
    // "StoredProgress.loaded".
    static inline bool loaded = false;

    // Reads car 5, car 4, car 3 and car 2 (in that order), then the cash balance, from the
    // protected store into Globals.
    static void loadIntoGlobals();
    // loadIntoGlobals unless this program run has done it already; what is in memory then is
    // newer than the store (a purchase, a run's pay) or the same.
    static void loadIfNotYet();
};

}  // namespace dravio
