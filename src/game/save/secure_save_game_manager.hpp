#pragma once
// The game's protected values (cash, cars bought with it, the money total of current-layout
// players, account flags) under their logical keys, and the first-played date.
#include "game/save/save_text.hpp"

namespace dravio {

class SecureSaveGameManager {
public:
    static void saveTotalCoins(int money, bool writeToDisk);
    static int getTotalCoins();  // 500 on a fresh install
    static void saveHasCar2(bool has, bool writeToDisk);
    static bool getHasCar2();
    static void saveHasCar3(bool has, bool writeToDisk);
    static bool getHasCar3();
    static void saveHasCar4(bool has, bool writeToDisk);
    static bool getHasCar4();
    static void saveHasCar5(bool has, bool writeToDisk);
    static bool getHasCar5();
    // Reached only through SaveGameManager's money total.
    static void saveTotalMoneyNew(int money, bool writeToDisk);
    static int getTotalMoneyNew();
    static void saveWillAuthGoogle(bool authenticated);
    static bool getWillAuthGoogle();  // true until the player signs out
    static void saveAgreement(bool shown);
    static bool getAgreement();
    static void saveRatedApp(bool rated);

    // Whether the scrambling keys in use read the protected values the store holds. When the
    // store holds protected copies and none of the game's keys reads with these settings (a
    // settings.json with other keys than the ones that wrote them), warns once and returns false.
    static bool checkKeysReadTheStore();

    // Kept in plain text in the "persistent" unit; 1990-01-01 until first stored.
    static void saveFirstPlayedDate();
    static SaveDate getFirstPlayedDate();
};

}  // namespace dravio
