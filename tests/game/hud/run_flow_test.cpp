// The run's flow when two things happen at once: a second pause or resume while the pause menu
// slides in, the window losing its focus on the way, a pause during the start count-in, a crash
// while the pause menu comes in, and every way out of a finished run, which pays it exactly once.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/sprite.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"
#include "hud_fixture.hpp"

namespace dravio::test {
namespace {

class RunFlow : public HudTest {
public:
    // What the table rows below reach.
    using HudTest::active;
    using HudTest::back;
    using HudTest::engine;
    using HudTest::hud;
    using HudTest::realSeconds;

protected:
    // The pause menu's resting place (to the side) and its place on screen.
    static constexpr float kMenuOutX = -1152.f, kMenuInX = 0.f;

    float menuX() const { return obj("Panel_Buttons")->transform.localPosition().x; }

    // The run is either paused with the pause menu in place, or running with it gone.
    void expectOneConsistentState(bool wantPaused) {
        EXPECT_EQ(hud->paused, wantPaused);
        if (wantPaused) {
            EXPECT_LT(Time::timeScale(), 1e-6f);
            EXPECT_EQ(hud->curMenu, 0);
            EXPECT_TRUE(active("Panel_Buttons"));
            EXPECT_NEAR(menuX(), kMenuInX, 1e-3f) << "the menu stands whole on the screen";
            EXPECT_FALSE(active("PanelHUD"));
            EXPECT_TRUE(active("Sprite_Black_Fader"));
        } else {
            EXPECT_EQ(Time::timeScale(), 1.f);
            EXPECT_EQ(hud->curMenu, -1);
            EXPECT_FALSE(active("Panel_Buttons") && menuX() > kMenuOutX + 1.f) << "the menu is gone, x " << menuX();
            EXPECT_TRUE(active("PanelHUD"));
            EXPECT_FALSE(active("Sprite_Black_Fader"));
        }
    }
};

// ---------------------------------------------------------------- a second request during the slide in

struct SecondRequest {
    const char* name;
    std::function<void(RunFlow&)> request;
    bool endsPaused;  // where the run must end (focus loss always pauses)
    friend void PrintTo(const SecondRequest& r, std::ostream* os) { *os << r.name; }
};

class DuringTheSlideIn : public RunFlow, public ::testing::WithParamInterface<SecondRequest> {};

TEST_P(DuringTheSlideIn, EndsInOneConsistentState) {
    start();
    untilRunning();
    back();  // the pause menu starts to slide in (0.35 s) while the run goes on
    ASSERT_EQ(hud->curMenu, 0);
    ASSERT_FALSE(hud->paused);
    realSeconds(0.15);
    GetParam().request(*this);
    realSeconds(3.0);  // the slide, and a count-in after a pause if one began
    expectOneConsistentState(GetParam().endsPaused);
    if (GetParam().endsPaused) {
        // Back from the background, and nothing that was under way wakes the run up.
        engine->setAppPaused(false);
        realSeconds(3.0);
        expectOneConsistentState(true);
        // The menu works as ever: resume counts in and runs with the menu back at rest.
        hud->pausePressed();
        realSeconds(2.5);
        expectOneConsistentState(false);
        EXPECT_NEAR(menuX(), kMenuOutX, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DuringTheSlideIn,
    ::testing::Values(SecondRequest{"ResumePressed", [](RunFlow& t) { t.hud->pausePressed(); }, true},
                      SecondRequest{"PauseButtonTwice",
                                    [](RunFlow& t) {
                                        t.hud->pausePressed();
                                        t.hud->pausePressed();
                                    },
                                    true},
                      SecondRequest{"FocusLost", [](RunFlow& t) { t.engine->setAppPaused(true); }, true},
                      SecondRequest{"FocusLostAndResume",
                                    [](RunFlow& t) {
                                        t.engine->setAppPaused(true);
                                        t.hud->pausePressed();  // a click on resume on the way out
                                    },
                                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window losing its focus during the count-in after a pause keeps the game paused.
TEST_F(RunFlow, FocusLostDuringTheCountInAfterAPauseStaysPaused) {
    start();
    untilRunning();
    engine->setAppPaused(true);
    engine->setAppPaused(false);
    hud->pausePressed();  // resume: 1.5 s of count-in, still paused
    realSeconds(0.7);
    ASSERT_TRUE(hud->paused);
    engine->setAppPaused(true);
    realSeconds(3.0);
    expectOneConsistentState(true);
    EXPECT_FALSE(active("Countdown"));
}

// ---------------------------------------------------------------- a pause during the start count-in

struct CountInPause {
    const char* name;
    std::function<void(RunFlow&)> pauseIt;
    friend void PrintTo(const CountInPause& c, std::ostream* os) { *os << c.name; }
};
class PauseDuringTheCountIn : public RunFlow, public ::testing::WithParamInterface<CountInPause> {};

TEST_P(PauseDuringTheCountIn, OneCountInAndGoShowsWhenTheRunStarts) {
    start();
    realSeconds(0.8);  // "2" is up
    ASSERT_EQ(GSM::gameState, GameState::STARTING);
    ASSERT_EQ(text("Countdown"), "2");
    GetParam().pauseIt(*this);
    realSeconds(1.0);
    expectOneConsistentState(true);
    realSeconds(2.0);
    EXPECT_EQ(GSM::gameState, GameState::STARTING) << "nothing starts behind the pause menu";

    hud->pausePressed();  // resume
    std::vector<std::string> seen;
    bool goWhileStarting = false, goSeen = false, startedWithoutGo = false;
    for (int i = 0; i < 300; ++i) {
        engine->frame();
        const std::string now = active("Countdown") ? text("Countdown") : "";
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        const bool go = now == "GO!";
        if (go && GSM::gameState != GameState::RUNNING) goWhileStarting = true;
        if (GSM::gameState == GameState::RUNNING && !goSeen && !go) startedWithoutGo = true;
        goSeen = goSeen || go;
    }
    if (!seen.empty() && seen.front().empty()) seen.erase(seen.begin());
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "GO!", ""}));
    EXPECT_FALSE(goWhileStarting);
    EXPECT_FALSE(startedWithoutGo) << "the run starts with \"GO!\" on the screen";
    EXPECT_EQ(GSM::gameState, GameState::RUNNING);
    expectOneConsistentState(false);
    EXPECT_TRUE(active("Panel_HUD_Left"));
}

INSTANTIATE_TEST_SUITE_P(Ways, PauseDuringTheCountIn,
                         ::testing::Values(CountInPause{"PauseButton", [](RunFlow& t) { t.hud->pausePressed(); }},
                                           CountInPause{"FocusLost",
                                                        [](RunFlow& t) {
                                                            t.engine->setAppPaused(true);
                                                            t.engine->frame();
                                                            t.engine->setAppPaused(false);
                                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Paused again while the pause menu still slides away after a resume before the start: it comes
// in to its place on the screen, not past it by what was left of the slide out.
TEST_F(RunFlow, APauseWhileTheMenuSlidesAwayBringsItWholeOnTheScreen) {
    start();
    realSeconds(0.8);
    ASSERT_EQ(GSM::gameState, GameState::STARTING);
    hud->pausePressed();
    realSeconds(1.0);
    expectOneConsistentState(true);
    hud->pausePressed();  // resume: the menu slides away (0.3 s) and the count-in begins again
    realSeconds(0.15);
    ASSERT_GT(menuX(), kMenuOutX + 1.f) << "still on its way out";
    ASSERT_LT(menuX(), kMenuInX - 1.f);
    hud->pausePressed();
    realSeconds(1.0);
    expectOneConsistentState(true);
}

// ---------------------------------------------------------------- a crash while the pause menu slides in

TEST_F(RunFlow, ACrashDuringTheSlideInShowsTheGameOverOnTopAtItsTime) {
    start(false);
    untilRunning();
    back();
    realSeconds(0.1);
    crash();
    realSeconds(0.5);
    EXPECT_FALSE(active("Panel_Buttons") && menuX() > kMenuOutX + 1.f) << "the pause menu went away, x " << menuX();
    EXPECT_EQ(hud->curMenu, -1);
    EXPECT_FALSE(hud->paused);
    realSeconds(0.45);  // 0.9 s after the crash
    EXPECT_TRUE(active("Panel_GameOver"));
    realSeconds(0.5);
    EXPECT_NEAR(obj("Panel_GameOver")->transform.localPosition().y, 20.f, 1e-3f);
    EXPECT_TRUE(hud->paused) << "the results hold time as ever";
    EXPECT_EQ(hud->curMenu, -1);
    back();
    EXPECT_EQ(GSM::menuToLoad, "menu") << "the back key leaves the results, no pause menu in between";
}

TEST_F(RunFlow, ACrashDuringTheSlideInMakesTheContinueOfferOnTop) {
    start(true);
    untilRunning();
    back();
    realSeconds(0.2);
    crash();
    realSeconds(1.0);
    EXPECT_TRUE(active("Panel_Daily_Continue"));
    EXPECT_NEAR(obj("Panel_Daily_Continue")->transform.localPosition().y, 15.f, 1e-3f);
    EXPECT_EQ(HUDManager::closeDialogCallback, "dailyContinueRejected");
    EXPECT_FALSE(active("Panel_Buttons") && menuX() > kMenuOutX + 1.f) << "x " << menuX();
    back();  // declines
    realSeconds(0.5);
    EXPECT_TRUE(active("Panel_GameOver"));
}

// ---------------------------------------------------------------- every way out of a finished run

struct WayOut {
    const char* name;
    bool videoReady;    // a video is ready at the crash: the continue offer
    double afterCrash;  // seconds from the crash to the way out
    std::function<void(RunFlow&)> leave;
    const char* scene;  // where it leads
    friend void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }
};
class LeavingAFinishedRun : public RunFlow, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LeavingAFinishedRun, PaysAndStoresItExactlyOnce) {
    const WayOut& w = GetParam();
    SaveGameManager::saveBestSprintScoreNormal(20.f);
    start(w.videoReady);
    Globals::totalCoins = SecureSaveGameManager::getTotalCoins();
    const int coins = Globals::totalCoins, money = SaveGameManager::getTotalMoney();
    const int played = SaveGameManager::getTimesPlayed();
    untilRunning();
    GSM::scoreMultiplier = 15;
    for (int i = 0; i < 3; ++i) hud->playWow(0.f, 120.f);
    crash();
    realSeconds(w.afterCrash);
    w.leave(*this);
    EXPECT_EQ(GSM::menuToLoad, w.scene);
    // The HUD is gone with its scene: only the store tells.
    EXPECT_EQ(Globals::totalCoins, coins + 45);
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), coins + 45);
    EXPECT_EQ(SaveGameManager::getTotalMoney(), money + 45);
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), played + 1);
    EXPECT_FLOAT_EQ(SaveGameManager::getBestSprintScoreNormal(), 45.f);
    EXPECT_EQ(Time::timeScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingAFinishedRun,
    ::testing::Values(WayOut{"BackKeyBeforeTheGameOver", false, 0.3, [](RunFlow& t) { t.back(); }, "menu"},
                      WayOut{"BackKeyEarlyInTheOffer", true, 0.5, [](RunFlow& t) { t.back(); }, "menu"},
                      WayOut{"RestartBeforeTheGameOver", false, 0.5,
                             [](RunFlow& t) {
                                 t.hud->restartPressed();
                                 t.engine->frame();
                             },
                             "restart"},
                      WayOut{"GarageDuringTheGameOverSlide", false, 1.0,
                             [](RunFlow& t) {
                                 ASSERT_TRUE(t.active("Panel_GameOver"));
                                 ASSERT_FALSE(t.hud->paused);
                                 t.hud->garagePressed();
                                 t.engine->frame();
                             },
                             "carselect_new"},
                      WayOut{"BackKeyOnTheGameOver", false, 1.5, [](RunFlow& t) { t.back(); }, "menu"},
                      WayOut{"OfferDeclinedThenMainMenu", true, 1.0,
                             [](RunFlow& t) {
                                 t.back();                              // declines: the game over
                                 t.hud->offer.dailyContinueRejected();  // the "no" button in the same moment
                                 t.realSeconds(0.6);
                                 t.back();
                             },
                             "menu"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program closed (the window, SIGTERM) between the crash and the results: the run is paid
// and its best score kept before the saved progress closes; a second quit pays nothing more,
// and a quit in the middle of a run that has not ended pays nothing.
TEST_F(RunFlow, QuittingBeforeTheResultsStillPaysTheRunOnce) {
    SaveGameManager::saveBestSprintScoreNormal(20.f);
    start(false);
    Globals::totalCoins = SecureSaveGameManager::getTotalCoins();
    const int coins = Globals::totalCoins, played = SaveGameManager::getTimesPlayed();
    untilRunning();
    GSM::scoreMultiplier = 15;
    for (int i = 0; i < 3; ++i) hud->playWow(0.f, 120.f);
    engine->appQuitting();
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), played) << "a run still going is not paid";
    crash();
    realSeconds(0.3);
    engine->appQuitting();
    engine->appQuitting();
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), coins + 45);
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), played + 1);
    EXPECT_FLOAT_EQ(SaveGameManager::getBestSprintScoreNormal(), 45.f);
}

}  // namespace
}  // namespace dravio::test
