// The games service through the real program with the scripted backend: the script answers
// the sign-in from the service's thread, and what the answer leaves carries to the next launch.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../../app/program_run.hpp"
#include "../../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

using Json = nlohmann::json;

// One launch of the game straight into a run; returns its inspect lines. Paced: the service
// answers from its own thread in wall-clock time, and the script's timings must include that.
std::vector<Json> launch(const std::filesystem::path& dir, const std::string& script, double until) {
    return runProgram(dir, script,
                      "--seed 1 --frame-dt 0.0166667 --paced --scene lvl_son2_truck --games scripted --until " +
                          std::to_string(until));
}

// There is one element per inspect entry, in script order, so i counts inspects and not script
// lines. at throws on a missing line or path, which fails the test instead of yielding a null
// value.
const Json& value(const std::vector<Json>& lines, size_t i, const std::string& path) {
    return lines.at(i).at("values").at(path);
}

constexpr const char* kRequests = "GamesService/ScriptedGamesControl.signInRequests";
constexpr const char* kFlag = "MyGameCenterManagerGlobal/MyGameCenterManagerGlobal.willAuthGoogle";

TEST(GamesServicesRun, ACancelledSignInIsNotRetriedAndTheNextLaunchLeavesThePlayerAlone) {
    dravio::testing::TempDir dir;
    auto first = launch(
        dir.path(),
        R"({"at": 0.5, "inspect": ["GamesService/ScriptedGamesControl.signInRequests", "GamesService/ScriptedGamesControl.signInWaiting", "GPGSManager.mAuthenticating"]}
{"at": 0.6, "action": "ScriptedGamesControl.signInCancel"}
{"at": 1.5, "inspect": ["MyGameCenterManagerGlobal.IsSignedIn", "MyGameCenterManagerGlobal/MyGameCenterManagerGlobal.willAuthGoogle"]}
{"at": 1.6, "action": "MyGameCenterManagerGlobal.Authenticate"}
{"at": 1.7, "inspect": ["GamesService/ScriptedGamesControl.signInRequests", "GamesService/ScriptedGamesControl.signInWaiting"]}
)",
        2.0);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(value(first, 0, kRequests), 1);  // started by itself: the run skipped the start-up scene
    EXPECT_EQ(value(first, 0, "GamesService/ScriptedGamesControl.signInWaiting"), true);
    EXPECT_EQ(value(first, 0, "GPGSManager.mAuthenticating"), true);
    EXPECT_EQ(value(first, 1, "MyGameCenterManagerGlobal.IsSignedIn"), false);
    EXPECT_EQ(value(first, 1, kFlag), false);
    EXPECT_EQ(value(first, 2, kRequests), 1) << "the second try reached the service";
    EXPECT_EQ(value(first, 2, "GamesService/ScriptedGamesControl.signInWaiting"), false);

    auto second = launch(
        dir.path(),
        R"({"at": 1.0, "inspect": ["GamesService/ScriptedGamesControl.signInRequests", "MyGameCenterManagerGlobal/MyGameCenterManagerGlobal.willAuthGoogle"]}
)",
        1.2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(value(second, 0, kRequests), 0);
    EXPECT_EQ(value(second, 0, kFlag), false);
}

TEST(GamesServicesRun, ASignedInPlayersRunReachesTheLeaderboardAndTheAchievements) {
    dravio::testing::TempDir dir;
    // The sign-in gets half a second to arrive before the score is set, since posting needs a
    // signed-in player. The score in turn is set before reportScore uses it.
    auto lines = launch(dir.path(), R"({"at": 0.5, "action": "ScriptedGamesControl.signInSucceed"}
{"at": 1.0, "set": {"path": "MyGameCenterManagerGlobal/MyGameCenterManagerGlobal.scoreToReport", "value": 1999}}
{"at": 1.1, "action": "MyGameCenterManagerGlobal.reportScore"}
{"at": 1.2, "action": "MyGameCenterManagerGlobal.showLeaderBoard"}
{"at": 1.5, "inspect": ["MyGameCenterManagerGlobal.IsSignedIn", "GamesService/ScriptedGamesControl.postedScores", "GamesService/ScriptedGamesControl.reportedAchievements", "GamesService/ScriptedGamesControl.leaderboardShown", "GamesService/ScriptedGamesControl.defaultLeaderboard", "MyGameCenterManagerGlobal/MyGameCenterManagerGlobal.willAuthGoogle"]}
)",
                        1.6);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(value(lines, 0, "MyGameCenterManagerGlobal.IsSignedIn"), true);
    EXPECT_EQ(value(lines, 0, "GamesService/ScriptedGamesControl.postedScores"), Json::array({1999}));
    // 1999 reaches the thresholds 250, 500 and 1000 but not 2000, and the ids are reported from
    // the lowest up.
    EXPECT_EQ(value(lines, 0, "GamesService/ScriptedGamesControl.reportedAchievements"),
              Json::array({"DRVAC0000000000250", "DRVAC0000000000500", "DRVAC0000000001000"}));
    EXPECT_EQ(value(lines, 0, "GamesService/ScriptedGamesControl.leaderboardShown"), 1);
    EXPECT_EQ(value(lines, 0, "GamesService/ScriptedGamesControl.defaultLeaderboard"), "DRVLB0000000000001");
    EXPECT_EQ(value(lines, 0, kFlag), true);
}

}  // namespace
}  // namespace dravio::test

namespace dravio::test {
namespace {

// A quit a moment after the player asked to sign in (the local service takes 0.4 s of the wall
// clock to answer): the sign-in's outcome still reaches the stored flag.
TEST(GamesServicesRun, AQuitRightAfterASignInKeepsTheStoredFlag) {
    dravio::testing::TempDir dir;
    // A cancelled sign-in clears the flag: the next launch leaves the player alone.
    auto first = launch(dir.path(), R"({"at": 0.2, "action": "ScriptedGamesControl.signInCancel"}
{"at": 0.6, "inspect": ["MyGameCenterManagerGlobal/MyGameCenterManagerGlobal.willAuthGoogle"]}
)",
                        0.7);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(value(first, 0, kFlag), false);
    // The player signs in from the menu and quits two frames later.
    runProgram(dir.path(), R"({"frame": 1, "action": "MyGameCenterManagerGlobal.Authenticate"}
{"frame": 3, "quit": true}
)",
               "--seed 1 --frame-dt 0.0166667 --scene menu --games local");
    auto third = launch(
        dir.path(), R"({"frame": 1, "inspect": ["MyGameCenterManagerGlobal/MyGameCenterManagerGlobal.willAuthGoogle"]}
)",
        0.1);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(value(third, 0, kFlag), true);
    std::ifstream log(dir.path() / "log.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("**** Authenticated. Hello, "), std::string::npos);
}

}  // namespace
}  // namespace dravio::test
