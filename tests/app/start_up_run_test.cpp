// The real program from a fresh data folder: the launch scene, the start-up scene and the menu,
// timed; and a run opened straight with --scene over a saved balance.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "../platform/temp_dir.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/session/game_reset.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "platform/store/key_value_store.hpp"
#include "program_run.hpp"

namespace dravio::test {
namespace {

// One line every 0.05 s of the first five seconds.
std::string everyTwentiethOfASecond() {
    std::ostringstream s;
    for (int i = 1; i <= 100; ++i)
        s << R"({"at": )" << i * 0.05
          << R"(, "inspect": ["GraphicsQuality.level", "Globals.totalCoins", "FrameRate.target"]})"
          << "\n";
    return s.str();
}

TEST(StartUpRun, AFreshInstallGoesFromTheLogoThroughTheStartUpToTheMenu) {
    const testing::TempDir tmp;
    const auto lines = runProgram(tmp.path(), everyTwentiethOfASecond(), "--seed 1 --frame-dt 0.0166667 --until 5");
    ASSERT_EQ(lines.size(), 100u);

    std::optional<double> primesAt, menuAt;
    for (const auto& l : lines) {
        const std::string scene = l["scene"];
        const double t = l["t"];
        if (!primesAt && scene != "launch") {
            EXPECT_EQ(scene, "primes") << "at " << t << " s: the launch leads to the start-up scene";
            primesAt = t;
        }
        if (!menuAt && scene == "menu") menuAt = t;
        if (!primesAt) {
            EXPECT_EQ(l["values"]["GraphicsQuality.level"], 0) << "the launch draws at the lowest quality";
        }
        if (primesAt && scene != "launch") {
            EXPECT_EQ(l["values"]["Globals.totalCoins"], 500) << "at " << t << " s: a new player's cash";
            EXPECT_EQ(l["values"]["FrameRate.target"], 60) << "at " << t << " s";
        }
    }
    ASSERT_TRUE(primesAt && menuAt);
    // The logo waits 0.4 s; the start-up waits at least 1.5 s and at most 4 s for the promotions.
    EXPECT_GT(*primesAt, 0.4);
    EXPECT_LT(*primesAt, 0.5);
    EXPECT_GT(*menuAt - 0.4, 1.5);
    EXPECT_LT(*menuAt - 0.4, 4.1 + 0.05);
    EXPECT_EQ(lines.back()["scene"], "menu") << "the menu stays";
}

TEST(StartUpRun, ARunOpenedStraightPaysTheScoreOnTopOfTheSavedBalance) {
    const testing::TempDir tmp;
    {
        // A player's saved progress: 4321 cash and the third car.
        resetGame();
        auto previous =
            platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(tmp.path() / "data" / "progress.db"));
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        SecureSaveGameManager::saveTotalCoins(4321, true);
        SecureSaveGameManager::saveHasCar3(true, true);
        platform::setStore(std::move(previous));
        fgStorage::Reload();
        resetGame();
    }
    // A run opened straight: the saved balance is there from the first frame, and the game over
    // pays the score on top of it (not on top of 0).
    const std::string crashWith90 =
        R"({"frame": 1, "inspect": ["Globals.totalCoins", "Globals.hasCar3", "Globals.hasCar4"]})"
        "\n"
        R"({"at": 6.0, "set": {"path": "HUDManager.curScore", "value": 90}})"
        "\n"
        R"({"at": 6.0, "set": {"path": "GameStateManager.carState", "value": "CRASHED"}})"
        "\n"
        R"({"at": 8.0, "inspect": ["Globals.totalCoins", "GameStateManager.gameState"]})"
        "\n";
    const auto first = runProgram(tmp.path(), crashWith90,
                                  "--seed 1 --frame-dt 0.0166667 --ads none --scene lvl_son2_truck --until 8.1");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["scene"], "lvl_son2_truck");
    EXPECT_EQ(first[0]["values"]["Globals.totalCoins"], 4321);
    EXPECT_EQ(first[0]["values"]["Globals.hasCar3"], true);
    EXPECT_EQ(first[0]["values"]["Globals.hasCar4"], false);
    EXPECT_EQ(first[1]["values"]["GameStateManager.gameState"], "FINISHED");
    EXPECT_EQ(first[1]["values"]["Globals.totalCoins"], 4411);

    // The next launch, straight into the menu, reads what the game over stored.
    const auto second = runProgram(tmp.path(),
                                   R"({"frame": 1, "inspect": ["Globals.totalCoins"]})"
                                   "\n",
                                   "--seed 1 --frame-dt 0.0166667 --ads none --scene menu --until 0.1");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["values"]["Globals.totalCoins"], 4411);
}

}  // namespace
}  // namespace dravio::test
