// The chain of scenes from launch to the menu and between the menu and the runs: the logo's
// wait, the start-up scene's loading of the saved progress and its hand-over to the menu, and
// the relay scene.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>

#include "engine/core/frame_rate.hpp"
#include "flow_fixture.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/flow/init_and_go_to_menu.hpp"
#include "game/flow/menu_loader.hpp"
#include "game/flow/start_and_go_to_logo.hpp"
#include "game/flow/stored_progress.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/cross_promo_manager.hpp"
#include "game/services/my_game_center_manager_global.hpp"

namespace dravio::test {
namespace {

using namespace std::chrono;

// Case names for ctest, which must not change between runs (a case's bytes hold pointers).
template <class Case, size_t N>
auto nameFrom(const char* const (&names)[N]) {
    // The lambda holds a reference to the array, which must therefore outlive registration; the
    // constexpr tables below have static storage. A case gets the name at its own index with no
    // bounds check, so a table needs an entry for each value of its suite, in the same order.
    return [&names](const ::testing::TestParamInfo<Case>& info) { return std::string(names[info.index]); };
}
constexpr const char* kLaunchNames[] = {"LowestQuality", "KeepsTheChosenHigh", "KeepsTheChosenLow"};
constexpr const char* kFirstPlayedNames[] = {"NoneStored", "StoredIn2015", "StoredOnTheFirstDayOf2000",
                                             "StoredBefore2000"};
constexpr const char* kRelayNames[] = {"RestartInTheDesert",
                                       "RestartInTheSuburb",
                                       "GameInTheDesert",
                                       "GameInTheSuburb",
                                       "Menu",
                                       "ASceneByName",
                                       "Nothing",
                                       "NoSuchScene",
                                       "APath"};

// ---------------------------------------------------------------- launch

struct LaunchCase {
    bool qualityChosen;  // --quality was given
    int startQuality;
    int qualityAfterLaunch;
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << "chosen " << c.qualityChosen << ", quality " << c.startQuality << " -> " << c.qualityAfterLaunch;
}

// FlowTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class Launch : public FlowTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Launch, ShowsTheLogoForFourTenthsThenOpensTheStartUpScene) {
    // Both values must be in place before the load: the quality is settled while the scene is
    // created, and the check below runs before a single frame.
    StartAndGoToLogo::qualityChosen = GetParam().qualityChosen;
    GraphicsQuality::setLevel(GetParam().startQuality);
    ASSERT_TRUE(w().loadSceneNow("launch"));
    EXPECT_EQ(GraphicsQuality::level(), GetParam().qualityAfterLaunch) << "set at creation";
    ASSERT_TRUE(w().find("LogoUi")) << "the logo is on screen while the launch waits";

    // A frame is 0.02 s, so 19 frames end at 0.38 s, still short of the 0.4 s wait.
    frames(19);  // 0.38 s
    EXPECT_EQ(w().sceneName(), "launch");
    // Frames 20 to 22: the wait falls due at 0.40 s, the load is expected at 0.42 s, and the last
    // frame leaves a margin in which a second load would show up in the list.
    frames(3);
    ASSERT_EQ(laterLoads(), std::vector<std::string>{"primes"});
    // Waits are resumed in the frame after they are due: the first frame after 0.4 s.
    EXPECT_NEAR(loads[1].time, 0.42, 1e-6);
    EXPECT_EQ(GraphicsQuality::level(), GetParam().qualityAfterLaunch) << "kept past the launch";
}

INSTANTIATE_TEST_SUITE_P(Quality, Launch,
                         ::testing::Values(LaunchCase{false, GraphicsQuality::kHighest, GraphicsQuality::kLowest},
                                           LaunchCase{true, GraphicsQuality::kHighest, GraphicsQuality::kHighest},
                                           LaunchCase{true, GraphicsQuality::kLowest, GraphicsQuality::kLowest}),
                         nameFrom<LaunchCase>(kLaunchNames));

// ---------------------------------------------------------------- start-up hand-over

struct HandOverCase {
    const char* what;
    std::optional<int> promotionsReadyAfterFrame;  // none: never ready
    double menuAtTimer;                            // crossWaitTimer of the step that opens the menu
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.what; }

class HandOver : public FlowTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOver, OpensTheMenuOnceOnTheFirstStepPastItsBound) {
    const auto& c = GetParam();
    // An empty optional compares unequal to 0, so "never ready" starts with the flag false, as do
    // the cases that become ready later.
    CrossPromoManager::OvalisInitialized = c.promotionsReadyAfterFrame == 0;
    ASSERT_TRUE(w().loadSceneNow("primes"));
    auto* init = w().findComponent<InitAndGoToMenu>();
    ASSERT_TRUE(init);

    std::optional<double> timerAtMenu;
    // 300 frames of 0.02 s make 6 s, well past the latest expected opening at 4.02 s, so a
    // repeated load would have time to appear.
    for (int f = 1; f <= 300; ++f) {
        engine->frame();
        // The flag flips after frame f has run, so the controller can first see it in frame f + 1:
        // with 125 the timer stands at 2.50 then, and the menu opens at 2.52.
        if (c.promotionsReadyAfterFrame && f == *c.promotionsReadyAfterFrame)
            CrossPromoManager::OvalisInitialized = true;
        // Only the first sighting of the menu is recorded. init is read here although its own
        // scene has been replaced, which relies on the controller surviving the change.
        if (!timerAtMenu && w().sceneName() == "menu") timerAtMenu = init->crossWaitTimer;
        if (!timerAtMenu) {
            EXPECT_FALSE(init->loadingStarted) << "frame " << f;
        }
    }
    ASSERT_TRUE(timerAtMenu) << c.what << ": the menu never opened";
    EXPECT_NEAR(*timerAtMenu, c.menuAtTimer, 1e-6) << c.what;
    EXPECT_EQ(laterLoads(), std::vector<std::string>{"menu"}) << c.what << ": exactly one load, in 6 s";
    // The controller outlives its scene and keeps counting, but never loads again.
    ASSERT_EQ(w().findComponent<InitAndGoToMenu>(), init);
    EXPECT_TRUE(init->loadingStarted);
    EXPECT_NEAR(init->crossWaitTimer, 6.0, 1e-6);
    EXPECT_TRUE(CrossPromoManager::Instance()) << "made on first use when the scene has none";
}

// Ready promotions still leave a minimum wait, and without them the menu opens on a time-out.
// Reaching 4 s is not enough: frame 200 brings the timer to 4.00 and the menu opens one step
// later, at 4.02. In the last case the flag and the time-out both take effect in frame 201 and
// must still give a single load.
INSTANTIATE_TEST_SUITE_P(Promotions, HandOver,
                         ::testing::Values(HandOverCase{"ready at once", 0, 1.52},
                                           HandOverCase{"never ready", std::nullopt, 4.02},
                                           HandOverCase{"ready after 2.5 s", 125, 2.52},
                                           HandOverCase{"ready just at 4 s", 200, 4.02}),
                         [](const auto& info) {
                             // Picked by position, so a reordered or added value needs this chain
                             // changed too: an index past 2 gets the last name, and gtest rejects
                             // duplicate names.
                             return std::string(info.index == 0   ? "ReadyAtOnce"
                                                : info.index == 1 ? "NeverReady"
                                                : info.index == 2 ? "ReadyLater"
                                                                  : "ReadyAtTheTimeOut");
                         });

// ---------------------------------------------------------------- start-up first frame

class StartUp : public FlowTest {
protected:
    static constexpr const char* kFirstPlayedKey = "azabb4344761";  // the save's key of the first-played date
    SaveDate storedFirstPlayed() { return SecureSaveGameManager::getFirstPlayedDate(); }
};

// Cars 3 and 5 are saved, 2 and 4 are not, so a flag read from the wrong car's entry fails. 12345
// differs from a fresh install's 500, so a default cannot pass for the stored cash.
TEST_F(StartUp, BringsTheSavedCashAndCarsIntoMemory) {
    SecureSaveGameManager::saveTotalCoins(12345, true);
    SecureSaveGameManager::saveHasCar3(true, true);
    SecureSaveGameManager::saveHasCar5(true, true);
    relaunch();
    ASSERT_TRUE(w().loadSceneNow("primes"));
    engine->frame();
    EXPECT_EQ(Globals::totalCoins, 12345);
    EXPECT_FALSE(Globals::hasCar2);
    EXPECT_TRUE(Globals::hasCar3);
    EXPECT_FALSE(Globals::hasCar4);
    EXPECT_TRUE(Globals::hasCar5);
    EXPECT_TRUE(StoredProgress::loaded);
    EXPECT_EQ(FrameRate::target(), 60);
}

TEST_F(StartUp, AFreshInstallStartsWith500AndSignsIn) {
    ASSERT_TRUE(w().loadSceneNow("primes"));
    engine->frame();
    EXPECT_EQ(Globals::totalCoins, 500);
    EXPECT_FALSE(Globals::hasCar2 || Globals::hasCar3 || Globals::hasCar4 || Globals::hasCar5);
    EXPECT_FALSE(MyGameCenterManagerGlobal::IsDestroyed()) << "the sign-in went through the scene's relay";
}

struct FirstPlayedCase {
    const char* what;
    std::optional<sys_days> stored;  // none: never stored
    bool keptAsStored;
};

void PrintTo(const FirstPlayedCase& c, std::ostream* os) { *os << c.what; }

class FirstPlayed : public StartUp, public ::testing::WithParamInterface<FirstPlayedCase> {};

TEST_P(FirstPlayed, IsSetOnceAndNeverOverwritten) {
    const auto& c = GetParam();
    // Written straight to the store under the raw key, so a past date can be set up without the
    // game's own first-played logic; the cast turns the calendar day into the save's tick type.
    if (c.stored) fgStorage::Persistent().Set(kFirstPlayedKey, time_point_cast<DateTicks>(*c.stored), true);
    relaunch();
    // The stored time cannot be known exactly, so it is bracketed: this reading is taken before
    // the load and another after the frame.
    const SaveDate before = savetext::now();
    ASSERT_TRUE(w().loadSceneNow("primes"));
    engine->frame();
    const SaveDate got = storedFirstPlayed();
    if (c.keptAsStored) {
        EXPECT_EQ(got, time_point_cast<DateTicks>(*c.stored)) << c.what;
    } else {
        EXPECT_GE(got, before) << c.what << ": today is stored";
        EXPECT_LE(got, savetext::now()) << c.what;
    }
    // A second launch never moves it.
    const SaveDate first = got;
    relaunchProgram();
    ASSERT_TRUE(w().loadSceneNow("primes"));
    engine->frame();
    EXPECT_EQ(storedFirstPlayed(), first) << c.what << ": the next launch";
}

// 31 December 1999 and 1 January 2000 sit on either side of the limit: the first counts as not
// stored, the second is kept.
INSTANTIATE_TEST_SUITE_P(
    Dates, FirstPlayed,
    ::testing::Values(FirstPlayedCase{"none stored", std::nullopt, false},
                      FirstPlayedCase{"stored in 2015", sys_days{year{2015} / March / 4}, true},
                      FirstPlayedCase{"stored on the first day of 2000", sys_days{year{2000} / January / 1}, true},
                      FirstPlayedCase{"before 2000: never really stored", sys_days{year{1999} / December / 31}, false}),
    nameFrom<FirstPlayedCase>(kFirstPlayedNames));

// ---------------------------------------------------------------- relay

struct RelayCase {
    const char* menuToLoad;
    Level level;
    const char* opens;
};

void PrintTo(const RelayCase& c, std::ostream* os) {
    *os << "\"" << c.menuToLoad << "\" " << (c.level == Level::DESERT ? "DESERT" : "SUBURB") << " -> " << c.opens;
}

class Relay : public FlowTest, public ::testing::WithParamInterface<RelayCase> {};

// The request and the level are globals read by the relay scene, so both are set before it loads;
// one frame is enough for it to open its target.
TEST_P(Relay, OpensTheSceneTheGameAskedFor) {
    GameStateManager::menuToLoad = GetParam().menuToLoad;
    GameStateManager::selectedLevel = GetParam().level;
    ASSERT_TRUE(w().loadSceneNow("menu_loader"));
    engine->frame();
    EXPECT_EQ(laterLoads(), std::vector<std::string>{GetParam().opens})
        << "menuToLoad \"" << GetParam().menuToLoad << "\"";
}

// Only "restart" and "game" depend on the level here: a scene given by name wins over it, as
// lvl_son4 opens with SUBURB selected.
INSTANTIATE_TEST_SUITE_P(
    Targets, Relay,
    ::testing::Values(RelayCase{"restart", Level::DESERT, "lvl_son4"},
                      RelayCase{"restart", Level::SUBURB, "lvl_son2_truck"},
                      RelayCase{"game", Level::DESERT, "lvl_son4"}, RelayCase{"game", Level::SUBURB, "lvl_son2_truck"},
                      RelayCase{"menu", Level::DESERT, "menu"}, RelayCase{"lvl_son4", Level::SUBURB, "lvl_son4"},
                      // Never stranded in the relay.
                      RelayCase{"", Level::DESERT, "menu"}, RelayCase{"no_such_scene", Level::SUBURB, "menu"},
                      RelayCase{"../scenes/menu", Level::SUBURB, "menu"}),
    nameFrom<RelayCase>(kRelayNames));

// ---------------------------------------------------------------- a run opened straight

class StraightIntoARun : public FlowTest {};

// The run scene is loaded without the start-up scene and no frame is run, so the saved values must
// be in memory by the time loadSceneNow returns.
TEST_F(StraightIntoARun, PlaysWithTheSavedCashAndCars) {
    SecureSaveGameManager::saveTotalCoins(7777, true);
    SecureSaveGameManager::saveHasCar4(true, true);
    relaunch();
    ASSERT_TRUE(w().loadSceneNow("lvl_son4"));
    EXPECT_EQ(Globals::totalCoins, 7777);
    EXPECT_TRUE(Globals::hasCar4);
    EXPECT_FALSE(Globals::hasCar2);
    // What the game changed in memory since (a run's pay, a purchase) is newer than the store.
    Globals::totalCoins = 9000;
    // Set in memory only: the store still has 7777 and no car 2, so a second read from it would
    // undo both changes.
    Globals::hasCar2 = true;
    ASSERT_TRUE(w().loadSceneNow("lvl_son2_truck"));
    EXPECT_EQ(Globals::totalCoins, 9000) << "loaded once per program run";
    EXPECT_TRUE(Globals::hasCar2);
}

// Same rule with the start-up scene as the first reader: the store holds 300, memory then moves to
// 800, and the run scene must not bring 300 back.
TEST_F(StraightIntoARun, AfterTheStartUpSceneKeepsWhatItLoaded) {
    SecureSaveGameManager::saveTotalCoins(300, true);
    relaunch();
    ASSERT_TRUE(w().loadSceneNow("primes"));
    engine->frame();
    ASSERT_EQ(Globals::totalCoins, 300);
    Globals::totalCoins = 800;  // the menu's free cash, say
    ASSERT_TRUE(w().loadSceneNow("lvl_son2_truck"));
    EXPECT_EQ(Globals::totalCoins, 800);
}

}  // namespace
}  // namespace dravio::test
