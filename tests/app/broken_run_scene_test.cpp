// The real program with a run scene that cannot be loaded, as a broken install would have it:
// started from the menu, the run goes back to the menu with a note on screen instead of leaving
// the player on the blank relay scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "copied_assets.hpp"
#include "program_run.hpp"

namespace dravio::test {
namespace {

TEST(BrokenRunScene, StartedFromTheMenuLeadsBackToTheMenuWithANote) {
    const CopiedAssets copy;
    std::ofstream(copy.scene("lvl_son2_truck"), std::ios::trunc) << R"({"objects": [{"name": )";

    // The location picked and the run asked for the way the menu does it: through the relay.
    const std::string script = R"({"at": 1.0, "set": {"path": "GameStateManager.selectedLevel", "value": "SUBURB"}})"
                               "\n"
                               R"({"at": 1.0, "set": {"path": "GameStateManager.menuToLoad", "value": "game"}})"
                               "\n"
                               R"({"at": 1.0, "load": "menu_loader"})"
                               "\n"
                               R"({"at": 2.0, "inspect": ["SceneNotice/SceneNotice.text"]})"
                               "\n"
                               R"({"at": 9.0, "inspect": ["SceneNotice/SceneNotice.text"]})"
                               "\n";
    const auto lines = runProgram(
        copy.dir(), script,
        "--seed 1 --frame-dt 0.0166667 --ads none --scene menu --until 9.5 --assets " + copy.assets().string());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["scene"], "menu") << "not stranded in the relay";
    EXPECT_EQ(lines[0]["values"]["SceneNotice/SceneNotice.text"],
              "This location could not be opened. You are back in the menu.");
    EXPECT_EQ(lines[1]["scene"], "menu");
    EXPECT_TRUE(lines[1]["values"]["SceneNotice/SceneNotice.text"].is_null()) << "the note goes after a while";
    std::ifstream in(copy.dir() / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("the scene 'lvl_son2_truck' cannot be opened"), std::string::npos) << log;
}

}  // namespace
}  // namespace dravio::test
