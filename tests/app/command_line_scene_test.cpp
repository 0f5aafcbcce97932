// A run scene started from the command line is the picked location: restarting the run from the
// HUD comes back to the same location, the desert included.
#include <gtest/gtest.h>

#include "../param_names.hpp"
#include "../platform/temp_dir.hpp"
#include "program_run.hpp"

namespace dravio::test {
namespace {

class CommandLineScene : public ::testing::TestWithParam<const char*> {};

TEST_P(CommandLineScene, ARestartComesBackToIt) {
    const testing::TempDir dir;
    const std::string script = R"({"at": 3.0, "action": "HUDManager.restartPressed"})"
                               "\n"
                               R"({"at": 2.9, "inspect": ["GameStateManager.gameState"]})"
                               "\n"
                               R"({"at": 4.0, "inspect": ["GameStateManager.gameState"]})"
                               "\n";
    const auto lines =
        runProgram(dir.path(), script, std::string("--seed 7 --frame-dt 0.0166667 --until 4.1 --scene ") + GetParam());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("scene"), GetParam());
    EXPECT_EQ(lines[1].at("scene"), GetParam()) << "restarted into another location";
    EXPECT_EQ(lines[1].at("values").at("GameStateManager.gameState"), "STARTING") << "a fresh run";
}
INSTANTIATE_TEST_SUITE_P(Locations, CommandLineScene, ::testing::Values("lvl_son2_truck", "lvl_son4"), PrintedName());

}  // namespace
}  // namespace dravio::test
