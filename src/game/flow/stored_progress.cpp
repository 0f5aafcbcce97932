/*
 * Copies the stored car flags and cash into Globals and marks the copy as done, so that
 * loadIfNotYet can be called from more than one place without undoing what has changed in memory
 * since.
 */
#include "game/flow/stored_progress.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "game/core/globals.hpp"
#include "game/save/secure_save_game_manager.hpp"

namespace dravio {

DRAVIO_STATIC_FIELDS(StoredProgress) {
    v("loaded", StoredProgress::loaded).about("Globals holds the stored cash and cars in this program run");
}

// Takes no notice of `loaded`: a direct call overwrites Globals again each time.
void StoredProgress::loadIntoGlobals() {
    Globals::hasCar5 = SecureSaveGameManager::getHasCar5();
    Globals::hasCar4 = SecureSaveGameManager::getHasCar4();
    Globals::hasCar3 = SecureSaveGameManager::getHasCar3();
    Globals::hasCar2 = SecureSaveGameManager::getHasCar2();
    Globals::totalCoins = SecureSaveGameManager::getTotalCoins();
    loaded = true;
    log::debug("stored progress: cash {}, cars 2-5 {}{}{}{}", Globals::totalCoins, Globals::hasCar2 ? 1 : 0,
               Globals::hasCar3 ? 1 : 0, Globals::hasCar4 ? 1 : 0, Globals::hasCar5 ? 1 : 0);
}

void StoredProgress::loadIfNotYet() {
    if (!loaded) loadIntoGlobals();
}

}  // namespace dravio
