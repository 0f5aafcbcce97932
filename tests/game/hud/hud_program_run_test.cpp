// One whole run through the program, as a player plays it: the count-in, close passes with the
// fifth car, a crash with a video ready, the continue, a second crash, the game over that pays the
// score into the saved cash, the best score and the local leaderboard, and the restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../../app/program_run.hpp"
#include "../../platform/temp_dir.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/gpgs_ids.hpp"
#include "platform/games/games_database.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {
namespace {

using Json = nlohmann::json;

// The fifth car, with the autopilot hunting close passes until 12.6 s; from then on the player
// holds the gas down his lane until he hits the car ahead (seed 7).
std::string runScript(bool withContinue) {
    std::ostringstream s;
    s << R"({"frame": 0, "set": {"path": "Globals.selectedCar", "value": 4}})"
         "\n"
      << R"({"frame": 0, "set": {"path": "GameStateManager.scoreMultiplier", "value": 30}})"
         "\n"
      << R"({"frame": 0, "set": {"path": "GameStateManager.carSpeed", "value": 158}})"
         "\n"
      // What start-up loads from the save before a run (a fresh install's balance).
      << R"({"frame": 0, "set": {"path": "Globals.totalCoins", "value": 500}})"
         "\n"
      << R"({"frame": 0, "set": {"path": "Autopilot.requested", "value": true}})"
         "\n"
      << R"({"frame": 0, "load": "lvl_son2_truck"})"
         "\n"
      << R"({"at": 12.6, "set": {"path": "Autopilot.requested", "value": false}})"
         "\n"
      << R"({"at": 12.6, "key": "up", "down": true})"
         "\n";
    if (withContinue)
        s << R"({"at": 20.0, "action": "HUDManager.watchVideoContinuePressed"})"
             "\n"
          << R"({"at": 20.1, "action": "ScriptedAds.earnReward"})"
             "\n"
          << R"({"at": 20.2, "action": "ScriptedAds.closeAd"})"
             "\n";
    for (int i = 1; i <= 4 * 27; ++i)
        s << R"({"at": )" << i * 0.25
          << R"(, "inspect": ["GameStateManager.gameState", "GameStateManager.carState", "HUDManager.curScore", "Countdown.text", "Countdown.active", "WowText_1.text", "WowText_2.text", "WowText_3.text", "Panel_Daily_Continue.active", "Panel_GameOver.active", "Label_FINAL_SCORE.text", "Globals.totalCoins", "HUDManager.closeDialogCallback"]})"
          << "\n";
    s << R"({"at": 27.0, "action": "HUDManager.restartPressed"})"
         "\n"
      << R"({"at": 27.5, "inspect": ["HUDManager.curScore", "GameStateManager.gameState", "Value_Score.text"]})"
         "\n";
    return s.str();
}

std::string args(const char* ads) {
    return std::string("--seed 7 --frame-dt 0.0166667 --scene lvl_son2_truck --until 27.6 --ads ") + ads;
}

const Json& value(const Json& line, const std::string& path) { return line.at("values").at(path); }

// The first inspect line at or after `t` where `path` reads `want`; its time, or -1.
double firstTime(const std::vector<Json>& lines, const std::string& path, const Json& want, double from = 0) {
    for (const Json& l : lines)
        if (l.at("t").get<double>() >= from && l.at("values").contains(path) && value(l, path) == want)
            return l.at("t").get<double>();
    return -1;
}

const Json& at(const std::vector<Json>& lines, double t) {
    for (const Json& l : lines)
        if (l.at("t").get<double>() >= t - 1e-3) return l;
    return lines.back();
}

// What the run left in the data folder: the saved cash and best score, the leaderboard's top.
struct Saved {
    int coins = 0;
    float best = 0;
    int64_t topScore = -1;
};
Saved readSaved(const std::filesystem::path& data) {
    Saved out;
    auto previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(data / "progress.db"));
    ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
    fgStorage::Reload();
    out.coins = SecureSaveGameManager::getTotalCoins();
    out.best = SaveGameManager::getBestSprintScoreNormal();
    platform::setStore(std::move(previous));
    fgStorage::Reload();
    platform::GamesDatabase db(data / "games.db");
    const auto top = db.topScores(GPGSIds::leaderboard_scores, 1);
    if (!top.empty()) out.topScore = top.front().score;
    return out;
}

TEST(HudProgramRun, CountInClosePassesContinueGameOverPayOutAndRestart) {
    testing::TempDir dir;
    // The local games service signs in after a pause on the wall clock, and this run's 27 s of
    // game time may pass in under a second: no pause, so the player is signed in by the game over.
    std::filesystem::create_directories(dir.path() / "data");
    std::ofstream(dir.path() / "data" / "settings.json") << R"({"games": {"signInSeconds": 0}})";
    const auto lines = runProgram(dir.path(), runScript(true), args("scripted"));
    ASSERT_GT(lines.size(), 100u);

    // Count-in: "3" at once with a warm pool, then 0.5 s a digit, the go label and RUNNING.
    const double three = firstTime(lines, "Countdown.text", "3");
    const double go = firstTime(lines, "Countdown.text", "GO!");
    ASSERT_GE(three, 0);
    EXPECT_NEAR(go - firstTime(lines, "Countdown.text", "2"), 1.0, 0.26);
    EXPECT_NEAR(firstTime(lines, "GameStateManager.gameState", "RUNNING"), go, 0.26);
    EXPECT_NEAR(firstTime(lines, "Countdown.active", false, go), go + 0.7, 0.26);

    // Three close passes with the fifth car: 90, three "+30".
    const double ninety = firstTime(lines, "HUDManager.curScore", 90.0);
    ASSERT_GT(ninety, go);
    for (const char* w : {"WowText_1.text", "WowText_2.text", "WowText_3.text"})
        EXPECT_EQ(value(at(lines, ninety), w), "+30") << w;

    // The crash with a video ready: the offer, waiting for its answer.
    const double crash = firstTime(lines, "GameStateManager.carState", "CRASHED");
    ASSERT_GT(crash, ninety);
    const Json& offered = at(lines, crash + 1.0);
    EXPECT_EQ(value(offered, "Panel_Daily_Continue.active"), true);
    EXPECT_EQ(value(offered, "HUDManager.closeDialogCallback"), "dailyContinueRejected");
    const double scoreAtCrash = value(at(lines, crash), "HUDManager.curScore").get<double>();

    // Watched: the car is back on the road, blinking, with the score kept.
    const double blinking = firstTime(lines, "GameStateManager.carState", "BLINKING", 20.0);
    ASSERT_GT(blinking, 20.0);
    EXPECT_LT(blinking, 20.2 + 1.5 + 0.7);
    EXPECT_EQ(value(at(lines, blinking), "GameStateManager.gameState"), "RUNNING");
    EXPECT_EQ(value(at(lines, blinking), "HUDManager.curScore").get<double>(), scoreAtCrash);

    // The second crash goes to the game over with no second offer.
    const double second = firstTime(lines, "GameStateManager.carState", "CRASHED", blinking);
    ASSERT_GT(second, blinking);
    const double over = firstTime(lines, "Panel_GameOver.active", true, second);
    EXPECT_NEAR(over - second, 0.9, 0.26);
    EXPECT_EQ(firstTime(lines, "Panel_Daily_Continue.active", true, second), -1);
    const Json& results = at(lines, over + 0.5);
    const int score = static_cast<int>(value(results, "HUDManager.curScore").get<double>());
    EXPECT_GE(score, 90);
    EXPECT_EQ(value(results, "Label_FINAL_SCORE.text"), std::to_string(score));
    EXPECT_EQ(value(results, "Globals.totalCoins"), 500 + score);

    // Restart: a fresh run at 0.
    const Json& restarted = lines.back();
    EXPECT_EQ(restarted.at("scene"), "lvl_son2_truck");
    EXPECT_EQ(value(restarted, "HUDManager.curScore"), 0.0);
    EXPECT_EQ(value(restarted, "GameStateManager.gameState"), "STARTING");

    const Saved saved = readSaved(dir.path() / "data");
    EXPECT_EQ(saved.coins, 500 + score);
    EXPECT_FLOAT_EQ(saved.best, static_cast<float>(score));
    EXPECT_EQ(saved.topScore, score) << "posted to the local leaderboard";
}

TEST(HudProgramRun, WithoutVideosTheCrashGoesStraightToGameOver) {
    testing::TempDir dir;
    const auto lines = runProgram(dir.path(), runScript(false), args("none"));
    const double crash = firstTime(lines, "GameStateManager.carState", "CRASHED");
    ASSERT_GT(crash, 0);
    EXPECT_EQ(firstTime(lines, "Panel_Daily_Continue.active", true), -1) << "no offer without a video";
    const double over = firstTime(lines, "Panel_GameOver.active", true);
    EXPECT_NEAR(over - crash, 0.9, 0.26);
    EXPECT_EQ(value(at(lines, over), "GameStateManager.gameState"), "FINISHED");
}

}  // namespace
}  // namespace dravio::test
