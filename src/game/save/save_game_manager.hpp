#pragma once
// One save and one get per stored setting, each under its fixed key of the "persistent" unit.
// The money total is the exception: players whose save was written by an earlier layout keep
// it here in plain text, everyone else has it in the protected store.
#include <string>

namespace dravio {

class SaveGameManager {
public:
    static void saveMusicVolume(float volume);  // 0..1
    static float getMusicVolume();
    static void saveSoundVolume(float volume);  // 0..1
    static float getSoundVolume();
    static void savePlayedOnce(bool played);  // the first launch's defaults are written
    static bool getPlayedOnce();

    // The running sum of run earnings; never stored below 0.
    static void saveTotalMoney(int money, bool writeToDisk);
    static int getTotalMoney();
    static void increaseTotalMoney(int moneyToAdd);

    static void saveBestSprintScoreNormal(float score);
    static float getBestSprintScoreNormal();

    static void saveSteeringMode(const std::string& mode);      // "TILT", "TOUCH" or "WHEEL"
    static std::string getSteeringMode();                       // "" when never chosen
    static void saveAccelerationMode(const std::string& mode);  // "AUTO" or "MANUAL"
    static std::string getAccelerationMode();
    static void saveLanguage(const std::string& lang);
    static std::string getLanguage();

    static bool getPlayedSpeedTutorial();
    // Marks of a save written by an earlier layout of the game.
    static bool getPlayedOnceMainMenu();
    static bool getWhatsNewShownOnce();
    static bool playedBefore16();

    // Runs on which the help panels of a control scheme were shown ("TILT_MANUAL", ...).
    static void saveHelpRuns(const std::string& scheme, int runs);
    static int getHelpRuns(const std::string& scheme);

    // Finished runs.
    static void incrementTimesPlayed();
    static int getTimesPlayed();
};

}  // namespace dravio
