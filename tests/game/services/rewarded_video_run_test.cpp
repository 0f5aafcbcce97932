// Rewarded videos through the real program: headless, started straight in a run scene with
// --scene (the start-up chain skipped), the scripted ads backend driven by the automation script.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../../app/program_run.hpp"
#include "../../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

using Json = nlohmann::json;

// Fixed seed and frame step make runs repeatable. The result holds one JSON line per "inspect"
// entry of the script; "action" and "set" entries add none, so the size checks below count
// inspections only.
std::vector<Json> runGame(const testing::TempDir& dir, const std::string& script, const std::string& ads,
                          double until) {
    return runProgram(
        dir.path(), script,
        "--seed 1 --frame-dt 0.0166667 --scene lvl_son2_truck --ads " + ads + " --until " + std::to_string(until));
}

// Uses at(), which throws when the path is absent, so a value that was not reported fails the test
// instead of comparing as null. The reference points into `line`, which must outlive it.
const Json& value(const Json& line, const std::string& path) { return line.at("values").at(path); }

// Samples the state on every frame, then searches the samples for the frame where the completion
// shows up and the frame where the second load is requested.
TEST(RewardedVideoRun, AWatchedVideoCompletesOnceOnTheMainThreadAndTheNextLoads2Point5SecondsAfterTheClose) {
    testing::TempDir dir;
    std::ostringstream s;
    // The reward and the close lie half a second apart, so a completion tied to the close would
    // miss the window checked below.
    s << R"({"at": 1.0, "action": "AdOrganizer.DisplayVideo"})"
         "\n"
      << R"({"at": 1.5, "action": "ScriptedAds.earnReward"})"
         "\n"
      << R"({"at": 2.0, "action": "ScriptedAds.closeAd"})"
         "\n";
    // Frames 30 to 329 give 300 samples, from about 0.5 s to 5.5 s. That spans the close at 2.0 s
    // and the reload due near 4.5 s, and ends before the run stops at 6 s.
    for (int f = 30; f < 330; ++f)
        s << R"({"frame": )" << f
          << R"(, "inspect": ["MyVideoAdManager.videoCompleted", "MyVideoAdManager.videoCompletedOffMainThread",)"
             R"( "MyVideoAdManager.isVideoAvailable", "ScriptedAds/ScriptedAds.loadRequests",)"
             R"( "ScriptedAds/ScriptedAds.lastLoadRequestTime", "ScriptedAds/ScriptedAds.lastCloseTime",)"
             R"( "ScriptedAds/ScriptedAds.callbacksOnWorker", "Time.time"]})"
             "\n";
    const auto lines = runGame(dir, s.str(), "scripted", 6.0);
    ASSERT_EQ(lines.size(), 300u);

    // Loaded at start-up without the start-up scene.
    EXPECT_EQ(value(lines.front(), "MyVideoAdManager.isVideoAvailable"), true);
    EXPECT_EQ(value(lines.front(), "ScriptedAds/ScriptedAds.loadRequests"), 1);
    // `completions` carries the count from the previous sample, so the timing check runs on the
    // step from 0 to 1; `reloadIndex` stays -1 until a second request is seen.
    int completions = 0, reloadIndex = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int c = value(lines[i], "MyVideoAdManager.videoCompleted").get<int>();
        ASSERT_LE(c, 1) << "raised twice at " << lines[i].dump();
        if (c == 1 && completions == 0) {
            // After the reward came in (t 1.5), at the first relay.
            EXPECT_GE(lines[i].at("t").get<double>(), 1.5 - 1e-6);
            EXPECT_LE(lines[i].at("t").get<double>(), 1.5 + 2.0 / 60);
        }
        completions = c;
        EXPECT_EQ(value(lines[i], "MyVideoAdManager.videoCompletedOffMainThread"), 0);
        if (reloadIndex < 0 && value(lines[i], "ScriptedAds/ScriptedAds.loadRequests") == 2) reloadIndex = int(i);
    }
    EXPECT_EQ(completions, 1);
    // Must stop the test here: -1 used as an index would read outside the vector.
    ASSERT_GE(reloadIndex, 0) << "no reload";
    const Json& reload = lines[reloadIndex];
    const double closedAt = value(reload, "ScriptedAds/ScriptedAds.lastCloseTime").get<double>();
    const double loadedAt = value(reload, "ScriptedAds/ScriptedAds.lastLoadRequestTime").get<double>();
    EXPECT_NEAR(closedAt, 2.0, 1.0 / 60);
    EXPECT_GE(loadedAt - closedAt, 2.5 - 1e-6);
    // Two frames of slack, up to about 2.533 s: the relay sees the close on a frame of its own,
    // and the timer can only end on a frame.
    EXPECT_LE(loadedAt - closedAt, 2.5 + 2.0 / 60);
    EXPECT_EQ(value(lines.back(), "MyVideoAdManager.isVideoAvailable"), true);
    // Still 2 about a second after the reload, so one close caused one reload.
    EXPECT_EQ(value(lines.back(), "ScriptedAds/ScriptedAds.loadRequests"), 2);
    // Every answer came from the service's thread: init, two loads, open, reward, close.
    EXPECT_GE(value(lines.back(), "ScriptedAds/ScriptedAds.callbacksOnWorker").get<int>(), 6);
}

TEST(RewardedVideoRun, ALoadAnsweredWithNeitherIsRetriedUntilAVideoComes) {
    testing::TempDir dir;
    // "neither" is set at frame 0 to catch the start-up load. At 1.0 s the state is inspected
    // first and the answer then becomes "ad", so the retry succeeds.
    const auto lines = runGame(
        dir,
        R"({"frame": 0, "set": {"path": "ScriptedAds/ScriptedAds.loadResult", "value": "neither"}})"
        "\n"
        R"({"at": 1.0, "inspect": ["MyVideoAdManager.isVideoAvailable", "ScriptedAds/ScriptedAds.loadRequests"]})"
        "\n"
        R"({"at": 1.0, "set": {"path": "ScriptedAds/ScriptedAds.loadResult", "value": "ad"}})"
        "\n"
        R"({"at": 2.4, "inspect": ["ScriptedAds/ScriptedAds.loadRequests"]})"
        "\n"
        R"({"at": 2.6, "inspect": ["MyVideoAdManager.isVideoAvailable", "ScriptedAds/ScriptedAds.loadRequests", "ScriptedAds/ScriptedAds.lastLoadRequestTime"]})"
        "\n",
        "scripted", 3.0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(value(lines[0], "MyVideoAdManager.isVideoAvailable"), false);
    EXPECT_EQ(value(lines[0], "ScriptedAds/ScriptedAds.loadRequests"), 1);
    // At 2.4 s the 2.5 s retry delay has not run out yet; by 2.6 s it has.
    EXPECT_EQ(value(lines[1], "ScriptedAds/ScriptedAds.loadRequests"), 1);
    EXPECT_EQ(value(lines[2], "ScriptedAds/ScriptedAds.loadRequests"), 2);
    EXPECT_EQ(value(lines[2], "MyVideoAdManager.isVideoAvailable"), true);
    // Accepts about 2.492 s to 2.542 s, as the delay starts a frame or so into the run.
    EXPECT_NEAR(value(lines[2], "ScriptedAds/ScriptedAds.lastLoadRequestTime").get<double>(), 2.5 + 1.0 / 60, 1.5 / 60);
}

// The inspection at 4.0 s comes later than the 2.5 s retry delay, so a retried load would have had
// time to bring a video.
TEST(RewardedVideoRun, WithoutVideosNothingIsEverOffered) {
    testing::TempDir dir;
    const auto lines = runGame(
        dir,
        R"({"at": 1.0, "action": "AdOrganizer.DisplayVideo"})"
        "\n"
        R"({"at": 4.0, "inspect": ["MyVideoAdManager.isVideoAvailable", "MyVideoAdManager.videoCompleted", "AdOrganizer.active"]})"
        "\n",
        "none", 4.5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(value(lines[0], "MyVideoAdManager.isVideoAvailable"), false);
    EXPECT_EQ(value(lines[0], "MyVideoAdManager.videoCompleted"), 0);
    // The organizer is there and active, so the missing video is not due to its absence.
    EXPECT_EQ(value(lines[0], "AdOrganizer.active"), true);
}

}  // namespace
}  // namespace dravio::test
