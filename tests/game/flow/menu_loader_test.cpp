// The relay scene opens what the run asked for; "game" and "restart" are the picked location.
#include <gtest/gtest.h>

#include "../../param_names.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/flow/menu_loader.hpp"

namespace dravio::test {
namespace {

// Checks how a requested menu name and a selected level map to a scene name by calling sceneToOpen
// directly, with no engine or scene loaded. Each case sets the global level that the lookup reads,
// then compares the answer.
struct LoaderCase {
    const char* menuToLoad;
    Level level;
    const char* scene;
};
void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.menuToLoad << " level " << static_cast<int>(c.level); }
class MenuLoaderScene : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(MenuLoaderScene, IsTheOneAskedFor) {
    // selectedLevel is static and outlives the test, so the old value is put back; EXPECT rather
    // than ASSERT lets the restore run after a mismatch.
    const Level before = GameStateManager::selectedLevel;
    GameStateManager::selectedLevel = GetParam().level;
    EXPECT_EQ(MenuLoader::sceneToOpen(GetParam().menuToLoad), GetParam().scene);
    GameStateManager::selectedLevel = before;
}
// An empty or unknown name falls back to "menu".
INSTANTIATE_TEST_SUITE_P(Names, MenuLoaderScene,
                         ::testing::Values(LoaderCase{"restart", Level::SUBURB, "lvl_son2_truck"},
                                           LoaderCase{"restart", Level::DESERT, "lvl_son4"},
                                           LoaderCase{"game", Level::DESERT, "lvl_son4"},
                                           LoaderCase{"menu", Level::DESERT, "menu"},
                                           LoaderCase{"no_such_scene", Level::SUBURB, "menu"},
                                           LoaderCase{"", Level::SUBURB, "menu"}),
                         PrintedName());

}  // namespace
}  // namespace dravio::test
