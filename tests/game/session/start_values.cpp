// The test program takes the game's start values before its first test, so that resetGame can
// put them back after each.
#include <gtest/gtest.h>

#include "game/session/game_reset.hpp"

namespace dravio::test {
namespace {

class GameStartValues : public ::testing::Environment {
public:
    void SetUp() override { rememberGameStart(); }
};

[[maybe_unused]] ::testing::Environment* const kStartValues = ::testing::AddGlobalTestEnvironment(new GameStartValues);

}  // namespace
}  // namespace dravio::test
