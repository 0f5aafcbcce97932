/*
 * Keeps the economy values and account flags through SaveHelper's doubled store, each under a
 * fixed logical key, and gives a default when a value cannot be read. The money and car setters
 * can also send the store to disk at once, while the flag setters leave that to a later write. The
 * first-played date takes another path, into the plain persistent unit. A separate check tells
 * whether the keys in use can read what the store already holds.
 */
#include "game/save/secure_save_game_manager.hpp"

#include <algorithm>
#include <string_view>

#include "engine/core/log.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/save_helper.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio {

namespace {

// Cash a new player starts with.
constexpr int kStartingCoins = 500;

// The flush writes the whole platform store, so of several saves in a row only the last needs to
// pass true.
void saveBool(const char* key, bool v, bool writeToDisk) {
    SaveHelper::SaveBool(key, v);
    if (writeToDisk) SaveHelper::WriteToDisc();
}

void saveInt(const char* key, int v, bool writeToDisk) {
    SaveHelper::SaveInt(key, v);
    if (writeToDisk) SaveHelper::WriteToDisc();
}

// Every logical key this class keeps.
constexpr const char* kProtectedKeys[] = {"aaavvvdddeee", "3567771sssss", "3454541ssssa",
                                          "145dfgdfgzsa", "14hssvvfgzs5", "a4rb67nh12p0",
                                          "1133dfvy6dzx", "5653agreefaa", "g56hh3djsvb1"};
// The storage units' plain keys; every other key in the store is a protected copy.
constexpr std::string_view kPlainPrefix = "_tessik_";

}  // namespace

bool SecureSaveGameManager::checkKeysReadTheStore() {
    size_t copies = 0;
    // This counts stored copies, not values: a store whose only protected value is the cash gives
    // 2. The units' index keys begin with the plain prefix too, so they are left out.
    for (const std::string& k : platform::store().keys())
        if (k.compare(0, kPlainPrefix.size(), kPlainPrefix) != 0) ++copies;
    if (copies == 0) return true;  // a fresh install: nothing to read yet
    // One readable key is enough, since the others may simply not have been saved yet. A protected
    // key added to this class belongs in kProtectedKeys as well, or a store holding only that
    // value would raise the warning.
    for (const char* key : kProtectedKeys)
        if (SaveHelper::HasKey(key)) return true;
    log::warn(
        "the protected-store keys in use (settings.json \"protectedStore\", or the built-in ones) read none "
        "of the {} protected copies in the saved progress: the cash, the cars bought and the account flags "
        "read as their defaults (cash 500) until the keys that wrote them are configured again",
        copies);
    return false;
}

void SecureSaveGameManager::saveTotalCoins(int money, bool writeToDisk) { saveInt("aaavvvdddeee", money, writeToDisk); }
// A stored balance below 0 (edited, or written by a broken build) reads as 0.
int SecureSaveGameManager::getTotalCoins() { return std::max(0, SaveHelper::LoadInt("aaavvvdddeee", kStartingCoins)); }

void SecureSaveGameManager::saveHasCar2(bool has, bool writeToDisk) { saveBool("3567771sssss", has, writeToDisk); }
// A flag that is absent or whose copies disagree reads as not owned; the other cars follow the
// same rule.
bool SecureSaveGameManager::getHasCar2() { return SaveHelper::LoadBool("3567771sssss", false); }
void SecureSaveGameManager::saveHasCar3(bool has, bool writeToDisk) { saveBool("3454541ssssa", has, writeToDisk); }
bool SecureSaveGameManager::getHasCar3() { return SaveHelper::LoadBool("3454541ssssa", false); }
void SecureSaveGameManager::saveHasCar4(bool has, bool writeToDisk) { saveBool("145dfgdfgzsa", has, writeToDisk); }
bool SecureSaveGameManager::getHasCar4() { return SaveHelper::LoadBool("145dfgdfgzsa", false); }
void SecureSaveGameManager::saveHasCar5(bool has, bool writeToDisk) { saveBool("14hssvvfgzs5", has, writeToDisk); }
bool SecureSaveGameManager::getHasCar5() { return SaveHelper::LoadBool("14hssvvfgzs5", false); }

void SecureSaveGameManager::saveTotalMoneyNew(int money, bool writeToDisk) {
    saveInt("a4rb67nh12p0", money, writeToDisk);
}
int SecureSaveGameManager::getTotalMoneyNew() { return std::max(0, SaveHelper::LoadInt("a4rb67nh12p0", 0)); }

void SecureSaveGameManager::saveWillAuthGoogle(bool authenticated) {
    SaveHelper::SaveBool("1133dfvy6dzx", authenticated);
}
bool SecureSaveGameManager::getWillAuthGoogle() { return SaveHelper::LoadBool("1133dfvy6dzx", true); }
void SecureSaveGameManager::saveAgreement(bool shown) { SaveHelper::SaveBool("5653agreefaa", shown); }
bool SecureSaveGameManager::getAgreement() { return SaveHelper::LoadBool("5653agreefaa", false); }
void SecureSaveGameManager::saveRatedApp(bool rated) { SaveHelper::SaveBool("g56hh3djsvb1", rated); }

void SecureSaveGameManager::saveFirstPlayedDate() {
    // Replaces a date already stored, so a second call moves the first-played date to now. The key
    // is not in kProtectedKeys because the unit writes it under the plain prefix.
    fgStorage::Persistent().Set("azabb4344761", savetext::now(), true);
}
SaveDate SecureSaveGameManager::getFirstPlayedDate() { return fgStorage::Persistent().GetDate("azabb4344761"); }

}  // namespace dravio
