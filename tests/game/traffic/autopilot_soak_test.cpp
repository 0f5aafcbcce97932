// Ten minutes of game time in each location with the autopilot at the wheel: the traffic pool
// stays sound in every physics step, the bot collects close passes, and a crash ends a run the
// way the HUD-less run ends it (the test then starts the next run, as a restart would).
#include <cstdio>

#include "run_fixture.hpp"

namespace dravio::test {
namespace {

class AutopilotSoak : public ::testing::TestWithParam<Level> {};

TEST_P(AutopilotSoak, TenMinutesOfTrafficKeepThePoolSound) {
    HeadlessRun run(GetParam(), 5);
    ASSERT_TRUE(run.start()) << run.engine->world().lastLoadError();
    ASSERT_NE(run.autopilot(), nullptr) << "the run scene carries an autopilot";
    constexpr double kSoakSeconds = 600.0;
    int runs = 1, passes = 0;
    double longest = 0, runStart = 0;
    std::vector<double> lengths;
    while (Time::time() < kSoakSeconds) {
        run.engine->frame();
        if (!run.watcher->problem.empty()) break;
        if (GameStateManager::gameState == GameState::FINISHED && GameStateManager::carState == CarState::CRASHED) {
            // The run is over: 0.9 s later the HUD-less controller counts it; then restart.
            run.engine->runFor(1.0);
            lengths.push_back(Time::time() - runStart);
            passes += run.autopilot()->closePasses;
            ASSERT_TRUE(run.start());
            runStart = Time::time();
            ++runs;
        }
    }
    passes += run.autopilot()->closePasses;
    lengths.push_back(Time::time() - runStart);
    for (double l : lengths) longest = std::max(longest, l);
    std::printf(
        "[ soak ] %s: %.0f s of game time, %d run(s), longest %.0f s, %d close passes, at most %zu cars on "
        "the road, %ld physics steps checked\n",
        GameStateManager::getSelectedLevelName().c_str(), Time::time(), runs, longest, passes, run.watcher->maxActive,
        run.watcher->checkedSteps);
    EXPECT_EQ(run.watcher->problem, "");
    EXPECT_GE(Time::time(), kSoakSeconds);
    EXPECT_GT(run.watcher->checkedSteps, static_cast<long>(kSoakSeconds / Time::kFixedDeltaTime) - 200);
    EXPECT_GE(run.watcher->maxActive, 8u) << "the road filled up to the cap";
    EXPECT_GT(passes, 0) << "the autopilot seeks close passes";
}
INSTANTIATE_TEST_SUITE_P(Locations, AutopilotSoak, ::testing::Values(Level::SUBURB, Level::DESERT),
                         [](const auto& i) { return i.param == Level::SUBURB ? "Suburb" : "Desert"; });

}  // namespace
}  // namespace dravio::test
