// The run's HUD: close-pass scoring and its labels, the count-ins, the crash and the continue
// offer, pause and back key, the game-over pay-out, the control panels and the fader.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "../../param_names.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/sprite.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"
#include "hud_fixture.hpp"

namespace dravio::test {
namespace {

// ---------------------------------------------------------------- label texts

struct TextCase {
    float value;
    const char* speed;  // as the speed label shows it
    const char* score;  // as the score label shows it
    int finalized;      // the final score
};
// GoogleTest finds this overload through the argument's namespace, so a case is printed as "value
// 2.5" instead of as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << "value " << c.value; }
// Needs no HUD or engine, since the three functions under test are static and work on the value
// alone.
class LabelText : public ::testing::TestWithParam<TextCase> {};

TEST_P(LabelText, FormatsAsTheHudShowsIt) {
    const TextCase& c = GetParam();
    EXPECT_EQ(HudScoring::speedLabelText(c.value), c.speed);
    EXPECT_EQ(HudScoring::scoreLabelText(c.value), c.score);
    EXPECT_EQ(RunResults::finalizeScore(c.value), c.finalized);
}
// The halves tell the roundings apart: 2.5 gives "3" as a speed but "2" as a score, so speed
// rounds halves up and score rounds them to the even number, while 3.5 gives 4 for both. A speed
// that rounds to zero is shown as no text at all, whereas a score shows "0".
INSTANTIATE_TEST_SUITE_P(Values, LabelText,
                         ::testing::Values(TextCase{0.f, "", "0", 0}, TextCase{0.3f, "", "0", 0},
                                           TextCase{0.6f, "1", "1", 1}, TextCase{119.6f, "120", "120", 120},
                                           TextCase{2.5f, "3", "2", 2}, TextCase{3.5f, "4", "4", 4},
                                           TextCase{90.f, "90", "90", 90}),
                         PrintedName());

// Converting a float outside the range of int is undefined in C++, so the limit must be applied
// before the conversion. 3e9 lies above INT_MAX and is held there, as is infinity; NaN compares
// false with everything and needs its own way to 0.
TEST(FinalScore, StaysInTheIntRangeOfTheBalance) {
    EXPECT_EQ(RunResults::finalizeScore(3e9f), INT_MAX);
    EXPECT_EQ(RunResults::finalizeScore(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(RunResults::finalizeScore(std::numeric_limits<float>::quiet_NaN()), 0);
}

// ---------------------------------------------------------------- scoring

TEST_F(HudTest, ThreeClosePassesWithTheFifthCarScoreNinetyWithThreePlusThirtyLabels) {
    GSM::scoreMultiplier = 30;
    start();
    untilRunning();
    // Each pass adds the multiplier once, so three passes give 3 x 30 = 90. The calls come without
    // a frame between them, which is why all three labels are still near their starting height
    // below.
    for (int i = 0; i < 3; ++i) hud->playWow(-20.f, 150.f);
    EXPECT_FLOAT_EQ(HUDManager::curScore, 90.f);
    for (const char* n : {"WowText_1", "WowText_2", "WowText_3"}) {
        EXPECT_EQ(text(n), "+30") << n;
        EXPECT_NEAR(obj(n)->transform.localPosition().y, -30.f, 1.f) << n << " has just begun to rise";
    }
    EXPECT_FLOAT_EQ(obj("WowText_4")->transform.localPosition().x, HudScoring::kWowParkX) << "the fourth one is unused";
    // The score label is refreshed at intervals and not by the pass itself, so the test waits
    // about two intervals before reading it.
    realSeconds(0.3);
    EXPECT_EQ(text("Value_Score"), "90");
}

TEST_F(HudTest, ThePassedCarsSideDecidesWhereItsLabelAppears) {
    start();
    untilRunning();
    // The player's position is set by hand to give the comparison a fixed middle: 4 is below 5 and
    // goes left, at -120, while 5 and 30 go right, at 120. Equality counts as right.
    hud->scoring.carPosX = 5.f;
    hud->playWow(4.f, 120.f);   // on the player's left
    hud->playWow(5.f, 120.f);   // level with the player: right
    hud->playWow(30.f, 120.f);  // right
    EXPECT_FLOAT_EQ(obj("WowText_1")->transform.localPosition().x, -120.f);
    EXPECT_FLOAT_EQ(obj("WowText_2")->transform.localPosition().x, 120.f);
    EXPECT_FLOAT_EQ(obj("WowText_3")->transform.localPosition().x, 120.f);
}

// Four labels are used in turn, so pass five comes back to the first while its earlier rise is
// still running. The pass counter itself is not wrapped and reads 5 afterwards.
TEST_F(HudTest, TheFifthPassReusesTheFirstLabelAndItIsParkedWhenTheFirstRiseEnds) {
    GSM::scoreMultiplier = 10;
    start();
    untilRunning();
    GameObject* first = obj("WowText_1");
    hud->playWow(-20.f, 120.f);
    realSeconds(0.5);
    const float risen = first->transform.localPosition().y;
    // After half a second the label must be more than 20 above its start at -30, that is above
    // -10. The height is kept to show that the next three passes do not move it.
    EXPECT_GT(risen, -30.f + 20.f) << "it rises";
    EXPECT_LT(first->getComponent<Label>()->color.w, 0.8f) << "and fades";
    for (int i = 0; i < 3; ++i) hud->playWow(-20.f, 120.f);
    EXPECT_NEAR(first->transform.localPosition().y, risen, 1.f) << "the second to fourth take the other labels";
    EXPECT_NEAR(obj("WowText_4")->transform.localPosition().y, -30.f, 1.f);
    hud->playWow(-20.f, 120.f);  // the fifth lands on the first label
    EXPECT_NEAR(first->transform.localPosition().y, -30.f, 1.f) << "put back at its start";
    EXPECT_GT(first->getComponent<Label>()->color.w, 0.95f) << "at full colour";
    EXPECT_EQ(hud->scoring.curWowTextNo, 5);
    // The first rise still runs with its own target 80 above where it began; it ends before the
    // second one would and parks the label then.
    double parkedAt = -1;
    // The loop is limited to 120 frames so that a label which is not parked fails the ASSERT
    // below, with parkedAt still at -1, instead of hanging the test.
    for (int i = 0; i < 120 && parkedAt < 0; ++i) {
        engine->frame();
        if (first->transform.localPosition().x == HudScoring::kWowParkX) parkedAt = i * kFrame;
    }
    ASSERT_GE(parkedAt, 0.0);
    EXPECT_LT(parkedAt, 1.2) << "parked by the earlier rise, not after a full second rise";
}

TEST_F(HudTest, LabelsRefreshAtMostEveryFifteenHundredthsOfPhysicsTimeAndNotWhilePaused) {
    start();
    untilRunning();
    car->setSpeed(100.f);
    // Longer than one refresh interval of 0.15 s, so the label has surely caught up with the new
    // speed before the counting starts.
    realSeconds(0.2);
    EXPECT_EQ(text("Value_Speed"), "100");
    // Counts the frames in which the label changes while the speed changes every frame.
    int changes = 0;
    std::string last = text("Value_Speed");
    // The speed grows by one in each frame, so each refresh yields a new text and can be counted.
    // Sixty frames make one second, and 1 / 0.15 is between six and seven refreshes; the bounds
    // leave room for where the first one falls.
    for (int i = 0; i < 60; ++i) {
        car->setSpeed(100.f + i);
        engine->frame();
        if (text("Value_Speed") != last) ++changes;
        last = text("Value_Speed");
    }
    EXPECT_GE(changes, 5);
    EXPECT_LE(changes, 7) << "one second: six or so refreshes, not sixty";

    hud->pause(true);
    const std::string frozen = text("Value_Speed");
    // The speeds set here run from 10 to 69, while the frozen label shows 100 or more, so even one
    // refresh during the pause would change the text.
    for (int i = 0; i < 60; ++i) {
        car->setSpeed(10.f + i);
        engine->frame();
    }
    EXPECT_EQ(text("Value_Speed"), frozen);
}

// ---------------------------------------------------------------- count-in and crash

TEST_F(HudTest, TheCountInWaitsForTheTrafficThenCountsThreeTwoOneGo) {
    // Begins with the traffic not ready, so the run has to hold in STARTING until the test sets
    // the global flag further down.
    warmedUp = false;
    start();
    realSeconds(1.0);
    EXPECT_EQ(GSM::gameState, GameState::STARTING);
    EXPECT_FALSE(active("Countdown")) << "still waiting for the pool";
    Globals::trafficWarmedUp = true;
    // Holds the time and text of each change of the countdown, not of each frame. A hidden label
    // is recorded as an empty text, which gives one entry before "3" and one after "GO!".
    std::vector<std::pair<double, std::string>> seen;
    for (double t = 0; t < 3.0; t += kFrame) {
        engine->frame();
        const std::string now = active("Countdown") ? text("Countdown") : "";
        if (seen.empty() || seen.back().second != now) seen.emplace_back(t, now);
    }
    std::vector<std::string> texts;
    for (const auto& s : seen) texts.push_back(s.second);
    EXPECT_EQ(texts, (std::vector<std::string>{"", "3", "2", "1", "GO!", ""}));
    // The comparison above lets the test go on when it fails, so this ASSERT is what keeps the
    // indexing up to seen[5] within the vector.
    ASSERT_EQ(seen.size(), 6u);
    // The pool is looked at every 0.1 s; "3" follows 0.2 s after it was seen ready.
    EXPECT_GE(seen[1].first, 0.2 - 0.02);
    // The longest wait is one full poll of 0.1 s plus the 0.2 s pause, 0.3 s in all; the extra
    // 0.02 s allows for the frame grid.
    EXPECT_LE(seen[1].first, 0.3 + 0.02);
    EXPECT_NEAR(seen[2].first - seen[1].first, 0.5, 0.03);
    EXPECT_NEAR(seen[4].first - seen[3].first, 0.5, 0.03);
    // "GO!" stays longer than the numbers, 0.7 s against 0.5 s, before the label is hidden.
    EXPECT_NEAR(seen[5].first - seen[4].first, 0.7, 0.03);
    EXPECT_EQ(GSM::gameState, GameState::RUNNING);
    EXPECT_TRUE(active("Panel_HUD_Left"));
    EXPECT_TRUE(active("Panel_HUD_Right"));
}

// The first press falls before the run is going and must leave the counter at zero. That counter
// also decides whether the brake reminder is shown, so an early press must not pass for real
// braking.
TEST_F(HudTest, ABrakeDuringTheCountInIsNotCounted) {
    start();
    hud->controls.brakePressed(true);
    hud->controls.brakePressed(false);
    EXPECT_EQ(GSM::timesBrakePressed, 0);
    untilRunning();
    hud->controls.brakePressed(true);
    EXPECT_EQ(GSM::timesBrakePressed, 1);
    EXPECT_TRUE(car->brakePressed);
}

TEST_F(HudTest, ACrashWithoutAVideoGoesToGameOverAfterNineTenthsOfASecond) {
    start(false);
    untilRunning();
    crash();
    EXPECT_EQ(GSM::gameState, GameState::FINISHED);
    EXPECT_FALSE(active("Panel_Daily_Continue"));
    EXPECT_FALSE(active("Pause_Button"));
    // The two waits bracket the delay: nothing at 0.8 s, the screen up at 0.8 + 0.15 = 0.95 s.
    realSeconds(0.8);
    EXPECT_FALSE(active("Panel_GameOver"));
    realSeconds(0.15);
    EXPECT_TRUE(active("Panel_GameOver"));
}

TEST_F(HudTest, TheContinueOfferComesOncePerRunEvenWithAVideoReady) {
    start();
    untilRunning();
    // One pass gives the run a score of 10, which is checked after the continue to show that the
    // video did not reset it.
    hud->playWow(-20.f, 120.f);
    ASSERT_TRUE(MyVideoAdManager::IsVideoAvailable());
    crash();
    EXPECT_TRUE(active("Panel_Daily_Continue"));
    EXPECT_FALSE(active("PanelHUD"));
    realSeconds(1.0);  // the offer slides in, then the game waits
    EXPECT_TRUE(hud->paused);
    // The callback is stored as a name, and the back key runs whichever one is set. It is present
    // only once the offer has finished sliding in.
    EXPECT_EQ(HUDManager::closeDialogCallback, "dailyContinueRejected");

    // Read after the crash and before the video, so a payment made for the continue video would
    // show as a difference.
    const int money = SaveGameManager::getTotalMoney();
    hud->offer.watchVideoContinuePressed();
    watchVideo();
    EXPECT_EQ(GSM::gameState, GameState::CONTINUE);
    EXPECT_FALSE(active("Panel_Daily_Continue"));
    EXPECT_FALSE(active("Panel_Vungle_Reward")) << "the continue video opens no reward dialog";
    EXPECT_EQ(SaveGameManager::getTotalMoney(), money) << "and pays nothing";
    EXPECT_EQ(HUDManager::closeDialogCallback, "");
    // The count-in lasts 1.5 s of real time, so the wait of 1.6 s ends just after the game has
    // resumed.
    realSeconds(1.6);  // the count-in after the video, in real time
    EXPECT_FALSE(hud->paused);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(active("PanelHUD"));
    EXPECT_FLOAT_EQ(HUDManager::curScore, 10.f) << "the score is kept";

    GSM::gameState = GameState::RUNNING;  // the car's recovery puts it back on the road
    GSM::carState = CarState::GOING;
    // Without a new video the missing offer could be put down to the lack of one. With it ready,
    // only the once-per-run rule can hold the offer back.
    MyAdmobManager::requestRewarded();  // a fresh video is ready for the second crash
    engine->frame();
    ASSERT_TRUE(MyVideoAdManager::IsVideoAvailable());
    crash();
    EXPECT_FALSE(active("Panel_Daily_Continue")) << "no second offer";
    realSeconds(1.0);
    EXPECT_TRUE(active("Panel_GameOver"));
}

// The full second lets the offer's slide end and its callback be set, so the back key declines the
// offer here instead of leaving the run.
TEST_F(HudTest, DecliningTheOfferShowsTheGameOverScreen) {
    start();
    untilRunning();
    crash();
    realSeconds(1.0);
    back();  // the back key runs the dialog's callback
    EXPECT_FALSE(active("Panel_Daily_Continue"));
    EXPECT_TRUE(active("Panel_GameOver"));
    EXPECT_EQ(HUDManager::closeDialogCallback, "");
}

// With no dialog callback set yet, the back key has nothing to run and leaves for the menu. The
// time scale must be back at 1 by then, or the next scene would start with the crash's or the
// pause's clock.
TEST_F(HudTest, TheBackKeyEarlyInTheOfferGoesToTheMainMenu) {
    start();
    untilRunning();
    crash();
    realSeconds(0.5);  // before the offer's slide ends and its callback is set
    back();
    EXPECT_EQ(GSM::menuToLoad, "menu");
    EXPECT_EQ(Time::timeScale(), 1.f);
}

// ---------------------------------------------------------------- pause and back key

TEST_F(HudTest, BackKeyPausesThenResumesWithARealTimeCountInThatAThirdPressCannotCut) {
    start();
    untilRunning();
    back();
    // In curMenu, 0 stands for the pause menu, 1 for the options and -1 for no menu open.
    EXPECT_EQ(hud->curMenu, 0);
    EXPECT_TRUE(active("Panel_Buttons"));
    back();  // during the slide: nothing
    realSeconds(0.4);
    EXPECT_TRUE(hud->paused);
    // The pause leaves a tiny time scale, so the check is for a very small value and not for
    // exactly zero. Anything that must finish during a pause therefore has to count real time.
    EXPECT_LT(Time::timeScale(), 1e-6f);
    EXPECT_NEAR(obj("Panel_Buttons")->transform.localPosition().x, 0.f, 1e-3f) << "slid in by menuDiff";

    back();  // resume
    EXPECT_EQ(hud->curMenu, -1);
    EXPECT_TRUE(active("Countdown"));
    // The press comes 0.8 s into the 1.5 s count-in. Another 0.75 s brings the total to 1.55 s, so
    // the resume is on time only if that press neither cut the count-in short nor started it
    // again.
    realSeconds(0.8);
    back();  // does nothing before the count-in ends
    EXPECT_EQ(hud->curMenu, -1);
    EXPECT_TRUE(hud->paused);
    realSeconds(0.75);
    EXPECT_FALSE(hud->paused) << "1.5 s of real time while the game clock barely moved";
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(obj("Panel_Buttons")->transform.localPosition().x, -hud->slides.menuDiff) << "back where it rested";
    EXPECT_TRUE(active("PanelHUD"));
    // The back key is not accepted the moment the game resumes. exitButtonReady tells when it is,
    // and this wait lets it become true before the key is tried.
    realSeconds(0.8);
    EXPECT_TRUE(hud->exitButtonReady);
    back();
    EXPECT_EQ(hud->curMenu, 0) << "the back key works again";
}

TEST_F(HudTest, GoingToTheBackgroundWhileRunningOpensThePauseMenuAtOnceAndStopsTheSounds) {
    start();
    untilRunning();
    auto* engineSound = obj("AudioCarEngine")->getComponent<AudioSource>();
    // A clip is really playing before the switch, since the later check for silence would
    // otherwise hold for a source that had never been started.
    engineSound->setClip("sounds/rain");
    engineSound->play();
    ASSERT_TRUE(engineSound->isPlaying());
    // No frame is run between this call and the checks, so the pause, the menu position, the fader
    // and the sounds must all be settled inside the call. An app in the background may get no more
    // frames to finish a slide.
    engine->setAppPaused(true);
    EXPECT_TRUE(hud->paused);
    EXPECT_EQ(hud->curMenu, 0);
    EXPECT_FLOAT_EQ(obj("Panel_Buttons")->transform.localPosition().x, 0.f) << "no slide";
    EXPECT_FLOAT_EQ(obj("Sprite_Black_Fader")->getComponent<Sprite>()->color.w, 0.75f);
    EXPECT_FALSE(engineSound->isPlaying());
    EXPECT_EQ(hud->sleepTimeout, HUDManager::kSystemSleep);
    engine->setAppPaused(false);
    realSeconds(0.5);
    EXPECT_TRUE(hud->paused) << "coming back leaves the game paused";
    EXPECT_EQ(hud->sleepTimeout, HUDManager::kNeverSleep);
}

// The pause all but stops game time, so a fade measured by it would not end here. The two waits
// bracket the 0.35 s fade: still visible at 0.2 s, switched off at 0.4 s.
TEST_F(HudTest, AFadeOutStartedWhilePausedEndsInRealTimeAndSwitchesTheFaderOff) {
    start();
    untilRunning();
    hud->pause(true);
    hud->fader.fadeBlackIn(0.01f);
    hud->fader.fadeBlackOut(0.35f);
    realSeconds(0.2);
    EXPECT_TRUE(active("Sprite_Black_Fader"));
    realSeconds(0.2);
    EXPECT_FALSE(active("Sprite_Black_Fader"));
    hud->fader.fadeBlackIn(0.35f);
    EXPECT_TRUE(active("Sprite_Black_Fader")) << "a fade-in brings it back";
}

// ---------------------------------------------------------------- results

struct BestCase {
    float storedBest;
    int score;
    float bestAfter;
    bool rewritten;
};
// Gives each case a readable text in failure messages, such as "best 90 score 91".
void PrintTo(const BestCase& c, std::ostream* os) { *os << "best " << c.storedBest << " score " << c.score; }
class BestScore : public HudTest, public ::testing::WithParamInterface<BestCase> {};

// A tie would leave the same value in the store whether or not it was written, so the test also
// compares the store's write count and not just the best score.
TEST_P(BestScore, IsWrittenOnlyWhenBeaten) {
    const BestCase& c = GetParam();
    SaveGameManager::saveBestSprintScoreNormal(c.storedBest);
    start();
    // The score is put in directly, so setNewScore() is tested without playing a run or going
    // through the game-over delay.
    hud->results.finalizedScore = c.score;
    const int before = store->writes;
    hud->results.setNewScore();
    EXPECT_EQ(store->writes > before, c.rewritten);
    EXPECT_FLOAT_EQ(SaveGameManager::getBestSprintScoreNormal(), c.bestAfter);
    EXPECT_TRUE(hud->paused);
}
// Only 91 against 90 causes a write. Equal scores do not, and that includes 0 against a best of 0.
INSTANTIATE_TEST_SUITE_P(Scores, BestScore,
                         ::testing::Values(BestCase{90.f, 90, 90.f, false}, BestCase{90.f, 91, 91.f, true},
                                           BestCase{90.f, 0, 90.f, false}, BestCase{0.f, 0, 0.f, false}),
                         PrintedName());

TEST_F(HudTest, GameOverPaysTheScoreIntoTheStoredCash) {
    start(false);
    // Brings the coins in memory in line with the stored ones first, so that both can be checked
    // against the same starting number after the pay-out.
    Globals::totalCoins = SecureSaveGameManager::getTotalCoins();
    const int coins = Globals::totalCoins, money = SaveGameManager::getTotalMoney();
    const int played = SaveGameManager::getTimesPlayed();
    untilRunning();
    // Two passes at a multiplier of 25 make the 50 that appears as final score, as coins earned,
    // as stored best and as the amount added to both balances.
    GSM::scoreMultiplier = 25;
    hud->playWow(0.f, 120.f);
    hud->playWow(0.f, 120.f);
    crash();
    // Covers the 0.9 s before the game-over screen and then its slide, after which the panel must
    // rest at a height of 20 and the game be paused.
    realSeconds(1.5);
    EXPECT_EQ(hud->results.finalizedScore, 50);
    EXPECT_EQ(text("Label_FINAL_SCORE"), "50");
    EXPECT_EQ(text("Label_value_coins_earned"), "50");
    EXPECT_EQ(Globals::totalCoins, coins + 50);
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), coins + 50);
    EXPECT_EQ(SaveGameManager::getTotalMoney(), money + 50);
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), played + 1);
    EXPECT_FLOAT_EQ(SaveGameManager::getBestSprintScoreNormal(), 50.f);
    EXPECT_TRUE(hud->paused);
    EXPECT_NEAR(obj("Panel_GameOver")->transform.localPosition().y, 20.f, 1e-3f);
}

TEST_F(HudTest, TwoAfterRunVideosEachOpenTheRewardDialogAndPayFiveHundred) {
    start();
    untilRunning();
    // Marks the one continue offer as used, so the crash leads to the results even though a video
    // is ready.
    hud->offer.dailyContinuedOnce = true;  // straight to the results
    crash();
    realSeconds(1.5);
    // Read once the results are up, so the pay-out of the run itself is already included and only
    // the two rewards of 500 are measured.
    const int money = SaveGameManager::getTotalMoney();
    hud->results.watchVideoPressed();
    EXPECT_FALSE(obj("Vungle_Button_AfterGame")->getComponent<Button>()->isEnabled);
    EXPECT_EQ(text("Label_Vungle_Button"), "WAITING...");
    watchVideo();
    EXPECT_TRUE(active("Panel_Vungle_Reward"));
    EXPECT_EQ(text("Label_Vungle_Success"), "YOU HAVE WON 500!");
    EXPECT_EQ(SaveGameManager::getTotalMoney(), money + 500);
    // While the reward dialog is open the fader is raised to depth 255; closing the dialog must
    // bring it back to 50.
    EXPECT_EQ(obj("Sprite_Black_Fader")->getComponent<Sprite>()->depth, 255);
    back();  // closes the dialog
    EXPECT_FALSE(active("Panel_Vungle_Reward"));
    EXPECT_EQ(obj("Sprite_Black_Fader")->getComponent<Sprite>()->depth, 50);

    // The next video loads 2.5 s after the close: of real time here, where game time stands.
    realSeconds(2.6);
    hud->results.watchVideo500Pressed();
    watchVideo();
    EXPECT_TRUE(active("Panel_Vungle_Reward"));
    EXPECT_EQ(SaveGameManager::getTotalMoney(), money + 1000);
    back();
    EXPECT_EQ(GSM::menuToLoad, "") << "the first back key closes the dialog";
    back();
    EXPECT_EQ(GSM::menuToLoad, "menu") << "the next one leaves for the main menu";
}

// The buttons only record the name of the next scene and restore the clock. The run is paused
// first so that the return of the time scale to 1 is a real change, and leaving also hands the
// sleep timeout back to the system.
TEST_F(HudTest, LeavingTheRunNamesTheNextSceneForTheLoader) {
    start();
    untilRunning();
    hud->pause(true);
    hud->restartPressed();
    EXPECT_EQ(GSM::menuToLoad, "restart");
    EXPECT_EQ(Time::timeScale(), 1.f);
    hud->garagePressed();
    EXPECT_EQ(GSM::menuToLoad, "carselect_new");
    EXPECT_EQ(hud->sleepTimeout, HUDManager::kSystemSleep);
}

// ---------------------------------------------------------------- control panels

struct SchemeCase {
    ControllerMode steering;
    AccelerationMode acceleration;
    std::vector<const char*> shown;  // of the seven control panels and buttons
};
void PrintTo(const SchemeCase& c, std::ostream* os) {
    *os << "steering " << static_cast<int>(c.steering) << " acceleration " << static_cast<int>(c.acceleration);
}
class Scheme : public HudTest, public ::testing::WithParamInterface<SchemeCase> {};

// All seven names are checked in each scheme, not just the expected ones, so a panel left on from
// the scheme before is caught as well.
TEST_P(Scheme, ShowsExactlyItsPanels) {
    const SchemeCase& c = GetParam();
    start();
    hud->controls.SwitchSteeringPanelTo(c.steering, c.acceleration);
    for (const char* n :
         {"Panel_DigitalSteer", "Panel_DigitalGasBrake", "Panel_AnalogSteer", "Panel_WheelSteer",
          "Panel_DigitalSteerAutoAcc", "Button_BrakeForAutoAccAnalog", "Button_BrakeForAutoAccDigital"}) {
        // The names are compared as strings because two equal literals need not share one address.
        const bool want = std::find_if(c.shown.begin(), c.shown.end(),
                                       [n](const char* s) { return std::string(s) == n; }) != c.shown.end();
        EXPECT_EQ(active(n), want) << n;
    }
    EXPECT_EQ(GSM::controllerMode, c.steering);
    EXPECT_EQ(GSM::accelerationMode, c.acceleration);
}
// The gas and brake panel goes with MANUAL in both DIGITAL and WHEEL, while AUTO needs only a
// brake button. ANALOG has its own brake button for AUTO and a single panel for MANUAL.
INSTANTIATE_TEST_SUITE_P(
    AllSix, Scheme,
    ::testing::Values(
        SchemeCase{ControllerMode::ANALOG, AccelerationMode::MANUAL, {"Panel_AnalogSteer"}},
        SchemeCase{ControllerMode::ANALOG, AccelerationMode::AUTO, {"Button_BrakeForAutoAccAnalog"}},
        SchemeCase{ControllerMode::DIGITAL, AccelerationMode::MANUAL, {"Panel_DigitalSteer", "Panel_DigitalGasBrake"}},
        SchemeCase{ControllerMode::DIGITAL,
                   AccelerationMode::AUTO,
                   {"Panel_DigitalSteerAutoAcc", "Button_BrakeForAutoAccDigital"}},
        SchemeCase{ControllerMode::WHEEL, AccelerationMode::MANUAL, {"Panel_WheelSteer", "Panel_DigitalGasBrake"}},
        SchemeCase{
            ControllerMode::WHEEL, AccelerationMode::AUTO, {"Panel_WheelSteer", "Button_BrakeForAutoAccDigital"}}),
    PrintedName());

// The run starts with ANALOG, shown as "TILT", so the cycle is buttons, wheel, tilt. The caption
// is read after each press to show that it changes together with the mode.
TEST_F(HudTest, ThreeSteeringPressesFromTiltComeBackToTiltAndTheCaptionFollows) {
    start();
    std::vector<ControllerMode> seen;
    std::vector<std::string> captions;
    for (int i = 0; i < 3; ++i) {
        hud->controls.steeringTypePressed();
        seen.push_back(GSM::controllerMode);
        captions.push_back(text("Label_Steering_Type"));
    }
    EXPECT_EQ(seen,
              (std::vector<ControllerMode>{ControllerMode::DIGITAL, ControllerMode::WHEEL, ControllerMode::ANALOG}));
    EXPECT_EQ(captions, (std::vector<std::string>{"BUTTONS", "WHEEL", "TILT"}));
}

// Under AUTO the gas may be held without a finger on a pedal. If it stayed held after the switch,
// the car would go on speeding up with nobody pressing, so the switch has to let it go.
TEST_F(HudTest, SwitchingToManualGasReleasesAHeldGas) {
    start();
    hud->controls.SwitchSteeringPanelTo(ControllerMode::DIGITAL, AccelerationMode::AUTO);
    car->setGasPressed(true);
    hud->controls.accelerationTypePressed();
    EXPECT_EQ(GSM::accelerationMode, AccelerationMode::MANUAL);
    EXPECT_FALSE(car->gasPressed);
    EXPECT_EQ(text("Label_Acceleration_Type"), "MANUAL");
}

TEST_F(HudTest, ClosingTheOptionsStoresTheSchemeAndTheNextRunStartsWithTilt) {
    start();
    untilRunning();
    // Opens the pause menu without its slide, so the options can be pressed at once with no
    // waiting in between.
    hud->moveInFast();
    hud->optionsPressed();
    EXPECT_EQ(hud->curMenu, 1);
    hud->controls.SwitchSteeringPanelTo(ControllerMode::WHEEL, AccelerationMode::AUTO);
    hud->optionsOKPressed();
    EXPECT_EQ(hud->curMenu, -1);
    EXPECT_EQ(SaveGameManager::getSteeringMode(), "WHEEL");
    EXPECT_EQ(SaveGameManager::getAccelerationMode(), "AUTO");
    realSeconds(1.6);
    EXPECT_TRUE(active("Panel_WheelSteer")) << "the new scheme is on screen when the run resumes";

    // The same store is kept while the engine is built anew, which makes the second start() act as
    // the next run. The ads are let go before the engine, as at the end of each run in the help
    // test.
    ads.reset();
    engine.reset();
    start();
    // The stored steering is "WHEEL", yet the run begins with ANALOG; only the acceleration mode
    // is taken over from the store.
    EXPECT_EQ(GSM::controllerMode, ControllerMode::ANALOG);
    EXPECT_EQ(GSM::accelerationMode, AccelerationMode::AUTO);
}

// ---------------------------------------------------------------- brake reminder, help panels

struct ReminderCase {
    // Both counts are statics set before the start, because the HUD decides about the reminder
    // while it starts.
    int timesCrashed, timesBrakePressed;
    const char* storedAcceleration;
    const char* panel;  // the panel that blinks, or null
};
void PrintTo(const ReminderCase& c, std::ostream* os) {
    *os << "crashed " << c.timesCrashed << " braked " << c.timesBrakePressed << " " << c.storedAcceleration;
}
class BrakeReminder : public HudTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(BrakeReminder, BlinksOnlyForPlayersWhoNeverBrake) {
    const ReminderCase& c = GetParam();
    GSM::timesCrashed = c.timesCrashed;
    GSM::timesBrakePressed = c.timesBrakePressed;
    SaveGameManager::saveAccelerationMode(c.storedAcceleration);
    start();
    // Showing the reminder also raises the frequency from 2 to 3, so the number reveals whether
    // the reminder was chosen even before a panel is visible.
    EXPECT_EQ(GSM::BRAKE_REMINDER_FREQUENCY, c.panel ? 3 : 2);
    const char* panels[] = {"panel_dont_forget_brakes_left", "panel_dont_forget_brakes_right",
                            "panel_dont_forget_brakes_middle"};
    // Shown from 0.5 s to 1.1 s, then hidden for 0.1 s.
    realSeconds(0.8);
    // With a null panel the expected value is false for all three, and the && keeps the null
    // pointer from being turned into a string.
    for (const char* p : panels) EXPECT_EQ(active(p), c.panel && std::string(p) == c.panel) << p;
    // 0.8 + 0.35 = 1.15 s falls inside the short dark gap between 1.1 s and 1.2 s, which shows
    // that the panel blinks and does not just stay on.
    realSeconds(0.35);
    for (const char* p : panels) EXPECT_FALSE(active(p)) << p << " blinks off";
    realSeconds(4.0);
    for (const char* p : panels) EXPECT_FALSE(active(p)) << p << " is hidden at the end";
}
// Only the cases with one crash and no braking blink: the left panel for MANUAL, the middle one
// for AUTO. Three brake presses prevent it, and so do crash counts of 0, 2 and 5.
INSTANTIATE_TEST_SUITE_P(Players, BrakeReminder,
                         ::testing::Values(ReminderCase{1, 0, "MANUAL", "panel_dont_forget_brakes_left"},
                                           ReminderCase{1, 0, "AUTO", "panel_dont_forget_brakes_middle"},
                                           ReminderCase{1, 3, "MANUAL", nullptr}, ReminderCase{0, 0, "MANUAL", nullptr},
                                           ReminderCase{2, 0, "MANUAL", nullptr},
                                           ReminderCase{5, 0, "MANUAL", nullptr}),
                         PrintedName());

// The help comes once the count-in is off the screen, on the first runs with a scheme.
TEST_F(HudTest, HelpPanelsShowAfterTheCountInOnTheFirstRunsWithASchemeOnly) {
    const char* panels[] = {"panel_help_brake", "panel_help_gas", "panel_help_auto_acc"};
    std::vector<bool> shown;
    // Each round builds and drops a whole engine, so the number of times the help was shown has to
    // be kept outside of it for the third run to differ from the first two.
    for (int run = 0; run < 3; ++run) {
        start();
        untilRunning();
        for (const char* p : panels) EXPECT_FALSE(active(p)) << p << " during the count-in, run " << run;
        realSeconds(1.0);
        ASSERT_FALSE(active("Countdown"));
        // True only for the exact set that belongs to MANUAL: brake and gas up, the automatic one
        // down.
        shown.push_back(active("panel_help_brake") && active("panel_help_gas") && !active("panel_help_auto_acc"));
        ads.reset();
        engine.reset();
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
    // The help for MANUAL is used up by now, so its AUTO counterpart can appear only if each
    // scheme keeps its own count.
    SaveGameManager::saveAccelerationMode("AUTO");
    start();
    untilRunning();
    realSeconds(1.0);
    EXPECT_FALSE(active("Countdown"));
    EXPECT_TRUE(active("panel_help_auto_acc")) << "a scheme of its own";
    EXPECT_FALSE(active("panel_help_gas"));
    hud->help.autoAccHelperPressed();
    EXPECT_FALSE(active("panel_help_auto_acc"));
}

// The help names the control of the device last played with, and follows a change of device
// while it is up.
struct HelpDevice {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing and convert to
    // it.
    void (*use)();
    const char* brake;
    const char* gas;
    friend void PrintTo(const HelpDevice& d, std::ostream* os) { *os << d.name; }
};
class HelpText : public HudTest, public ::testing::WithParamInterface<HelpDevice> {};

TEST_P(HelpText, NamesTheControlOfTheLastDeviceUsed) {
    start();
    // The device is used during the count-in, before any help is on screen, so the text must come
    // from a remembered device and not from an event seen by the open panel.
    GetParam().use();
    untilRunning();
    realSeconds(1.0);
    ASSERT_TRUE(active("panel_help_brake"));
    EXPECT_EQ(text("panel_help_brake_Text"), GetParam().brake);
    EXPECT_EQ(text("panel_help_gas_Text"), GetParam().gas);
    // A touch on the screen while the help is up: the touch texts.
    Input::touchScreenUsed();
    // The touch is reported on top of touchScreenUsed() and is ended again below, so no finger
    // stays down. Both texts must then change on panels that are already open.
    Input::touchEvent(1, Vec2(640.f, 700.f), TouchPhase::Began);
    engine->frame();
    Input::touchEvent(1, Vec2(640.f, 700.f), TouchPhase::Ended);
    engine->frame();
    EXPECT_EQ(text("panel_help_brake_Text"), "Touch the lower left\nto brake");
    EXPECT_EQ(text("panel_help_gas_Text"), "Touch the lower right\nto speed up");
}
// The stick-only case shows that moving an axis, with no button pressed, is enough to count as a
// controller. In the touch screen case the texts are the same before and after the later touch.
INSTANTIATE_TEST_SUITE_P(
    Devices, HelpText,
    ::testing::Values(HelpDevice{"Keyboard", [] { Input::keyEvent("tab", true); },
                                 "Press \u2193 to brake\n(or click the lower left)",
                                 "Press \u2191 to speed up\n(or click the lower right)"},
                      HelpDevice{"Controller", [] { Input::controllerButtonEvent("a", true); },
                                 "Pull the left trigger\nto brake", "Pull the right trigger\nto speed up"},
                      HelpDevice{"StickOnly", [] { Input::controllerAxisEvent("leftx", -0.8f); },
                                 "Pull the left trigger\nto brake", "Pull the right trigger\nto speed up"},
                      HelpDevice{"TouchScreen", [] { Input::touchScreenUsed(); }, "Touch the lower left\nto brake",
                                 "Touch the lower right\nto speed up"}),
    [](const auto& info) { return std::string(info.param.name); });

// No input device is used by the test itself, and the keyboard wording is expected. With automatic
// gas there is a single text, and it names only the brake.
TEST_F(HudTest, TheAutomaticGasHelpNamesTheBrakeKey) {
    SaveGameManager::saveAccelerationMode("AUTO");
    start();
    untilRunning();
    realSeconds(1.0);
    ASSERT_TRUE(active("panel_help_auto_acc"));
    EXPECT_EQ(text("panel_help_auto_acc_Text"), "The car speeds up by itself.\nPress \u2193 to brake.");
}

}  // namespace
}  // namespace dravio::test
