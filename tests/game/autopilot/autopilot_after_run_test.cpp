// The autopilot at the end of a run in the real program: it turns the continue offer down and
// restarts from the game-over screen, each after looking at the screen for kAnswerSeconds, so a
// soak or attract run goes on through its crashes; a player at the wheel is left to answer.
#include <gtest/gtest.h>

#include <sstream>

#include "../../app/program_run.hpp"
#include "../../platform/temp_dir.hpp"
#include "game/autopilot/autopilot.hpp"

namespace dravio::test {
namespace {

using Json = nlohmann::json;

// Seed 7: the autopilot drives until 12.6 s, then the player holds the gas down his lane and
// hits the car ahead (at about 18.7 s; the offer is up 0.25 s later). With `autopilotBack` the
// autopilot takes the wheel again at 19.5 s, the offer on screen.
std::string script(bool autopilotBack) {
    std::ostringstream s;
    s << R"({"frame": 0, "set": {"path": "Globals.selectedCar", "value": 4}})"
         "\n"
      << R"({"frame": 0, "set": {"path": "GameStateManager.carSpeed", "value": 158}})"
         "\n"
      << R"({"frame": 0, "set": {"path": "Autopilot.requested", "value": true}})"
         "\n"
      << R"({"frame": 0, "load": "lvl_son2_truck"})"
         "\n"
      << R"({"at": 12.6, "set": {"path": "Autopilot.requested", "value": false}})"
         "\n"
      << R"({"at": 12.6, "key": "up", "down": true})"
         "\n";
    if (autopilotBack)
        s << R"({"at": 19.5, "set": {"path": "Autopilot.requested", "value": true}})"
             "\n";
    for (int i = 1; i <= 4 * 33; ++i)
        s << R"({"at": )" << i * 0.25
          << R"(, "inspect": ["GameStateManager.gameState", "GameStateManager.carState", "Panel_Daily_Continue.active", "Panel_GameOver.active"]})"
          << "\n";
    return s.str();
}

// The first inspect line at or after `from` in `scene` where `path` reads `want`; its time, or -1.
double firstTime(const std::vector<Json>& lines, const std::string& path, const Json& want, double from = 0,
                 const char* scene = "lvl_son2_truck") {
    for (const Json& l : lines)
        if (l.at("t").get<double>() >= from && l.at("scene") == scene && l.at("values").at(path) == want)
            return l.at("t").get<double>();
    return -1;
}

class AutopilotAfterRun : public ::testing::TestWithParam<bool> {};

TEST_P(AutopilotAfterRun, TurnsTheOfferDownAndRestartsOnlyWhenDriving) {
    const bool autopilotBack = GetParam();
    const testing::TempDir dir;
    const auto lines = runProgram(dir.path(), script(autopilotBack),
                                  "--seed 7 --frame-dt 0.0166667 --scene lvl_son2_truck --until 33.1 --ads scripted");
    ASSERT_GT(lines.size(), 100u);
    const double crash = firstTime(lines, "GameStateManager.carState", "CRASHED");
    const double offer = firstTime(lines, "Panel_Daily_Continue.active", true);
    ASSERT_GT(crash, 12.6);
    ASSERT_GT(offer, crash);
    ASSERT_LT(offer, 19.5) << "the offer must be up before the autopilot is back for this test to mean anything";

    const double over = firstTime(lines, "Panel_GameOver.active", true);
    if (!autopilotBack) {
        EXPECT_EQ(over, -1) << "nobody turned the offer down";
        EXPECT_EQ(lines.back().at("values").at("Panel_Daily_Continue.active"), true);
        return;
    }
    // The autopilot is back at 19.5 s with the offer in front of it: it answers kAnswerSeconds later.
    EXPECT_NEAR(over, 19.5 + Autopilot::kAnswerSeconds, 0.26);
    EXPECT_EQ(firstTime(lines, "Panel_Daily_Continue.active", false, offer), over);
    // The game-over screen, looked at as long, then the relay scene and a fresh run.
    const double relay = firstTime(lines, "GameStateManager.gameState", "FINISHED", over, "menu_loader");
    const double fresh = firstTime(lines, "GameStateManager.gameState", "STARTING", over);
    EXPECT_NEAR(relay, over + Autopilot::kAnswerSeconds, 0.26);
    ASSERT_GT(fresh, over);
    EXPECT_EQ(firstTime(lines, "GameStateManager.carState", "CRASHED", fresh), -1);
    EXPECT_GT(firstTime(lines, "GameStateManager.gameState", "RUNNING", fresh), fresh) << "the next run is driven";
}
INSTANTIATE_TEST_SUITE_P(Takeover, AutopilotAfterRun, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "AutopilotBack" : "PlayerStaysAtTheWheel"; });

}  // namespace
}  // namespace dravio::test
