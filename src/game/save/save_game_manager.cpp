/*
 * Reads and writes the player's settings and counters as entries of one persistent storage unit,
 * which turns them into text and mirrors them into the platform store. The money total goes either
 * to that unit or to the protected store, depending on two marks kept in the unit. Counters and
 * the money total are held at 0 or more both when stored and when read, so a damaged entry cannot
 * bring in a negative number.
 */
#include "game/save/save_game_manager.hpp"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>

#include "game/save/fg_storage.hpp"
#include "game/save/secure_save_game_manager.hpp"

namespace dravio {

namespace {
StorageUnit& unit() { return fgStorage::Persistent(); }
}  // namespace

void SaveGameManager::saveMusicVolume(float volume) { unit().Set("musicVolume", volume, true); }
float SaveGameManager::getMusicVolume() { return unit().GetFloat("musicVolume"); }
void SaveGameManager::saveSoundVolume(float volume) { unit().Set("soundVolume", volume, true); }
float SaveGameManager::getSoundVolume() { return unit().GetFloat("soundVolume"); }
void SaveGameManager::savePlayedOnce(bool played) { unit().Set("playedOnce", played, true); }
bool SaveGameManager::getPlayedOnce() { return unit().GetBool("playedOnce"); }

// Both marks read as false when absent, so a fresh install keeps its money total in the protected
// store. Saving and reading the total must both ask this question, or a saved total would not be
// found again.
bool SaveGameManager::playedBefore16() { return getWhatsNewShownOnce() || getPlayedOnceMainMenu(); }

void SaveGameManager::saveTotalMoney(int money, bool writeToDisk) {
    money = std::max(0, money);
    if (playedBefore16())
        unit().Set("totalMoney", money, true);
    else
        SecureSaveGameManager::saveTotalMoneyNew(money, writeToDisk);
}

int SaveGameManager::getTotalMoney() {
    return std::max(0, playedBefore16() ? unit().GetInt("totalMoney") : SecureSaveGameManager::getTotalMoneyNew());
}

void SaveGameManager::increaseTotalMoney(int moneyToAdd) {
    // Summed wide and held at the int range: a wrapped total would turn a fortune negative.
    const int64_t sum = int64_t{getTotalMoney()} + moneyToAdd;
    // At the top, 2147483647 + 100 is held at 2147483647. A negative amount can take the sum below
    // zero: 300 - 500 gives -200, which saveTotalMoney stores as 0.
    saveTotalMoney(static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)), true);
}

void SaveGameManager::saveBestSprintScoreNormal(float score) { unit().Set("bestSprintScoreNormal", score, true); }
float SaveGameManager::getBestSprintScoreNormal() {
    // Scores are 0 or more: a stored NaN or a negative best reads as none.
    const float best = unit().GetFloat("bestSprintScoreNormal");
    // NaN fails the comparison and gives 0, and an infinite score comes back as FLT_MAX, so the
    // result is finite.
    return best > 0.f ? std::min(best, FLT_MAX) : 0.f;
}

void SaveGameManager::saveSteeringMode(const std::string& mode) { unit().Set("steeringMode", mode, true); }
std::string SaveGameManager::getSteeringMode() { return unit().GetString("steeringMode"); }
void SaveGameManager::saveAccelerationMode(const std::string& mode) { unit().Set("accelerationMode", mode, true); }
std::string SaveGameManager::getAccelerationMode() { return unit().GetString("accelerationMode"); }
void SaveGameManager::saveLanguage(const std::string& lang) { unit().Set("language", lang, true); }
std::string SaveGameManager::getLanguage() { return unit().GetString("language"); }

bool SaveGameManager::getPlayedSpeedTutorial() { return unit().GetBool("playedSpeedTutorial"); }
bool SaveGameManager::getPlayedOnceMainMenu() { return unit().GetBool("playedOnceMainMenu"); }
bool SaveGameManager::getWhatsNewShownOnce() { return unit().GetBool("whatsNewShownOnce"); }

void SaveGameManager::incrementTimesPlayed() {
    // A stored counter stays in its range: it stops at the top instead of wrapping negative.
    const int played = std::max(0, getTimesPlayed());
    unit().Set("mdf64lx20dg", played == INT_MAX ? INT_MAX : played + 1, true);
}
// The scheme becomes part of the id, as in "helpRuns_TILT_MANUAL", so it must not contain "%",
// which the unit refuses.
void SaveGameManager::saveHelpRuns(const std::string& scheme, int runs) {
    unit().Set("helpRuns_" + scheme, std::max(0, runs), true);
}
int SaveGameManager::getHelpRuns(const std::string& scheme) { return std::max(0, unit().GetInt("helpRuns_" + scheme)); }

int SaveGameManager::getTimesPlayed() { return std::max(0, unit().GetInt("mdf64lx20dg")); }

}  // namespace dravio
