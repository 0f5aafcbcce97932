/*
 * Closes a run: pays the score out, records it, shows the game-over screen and handles the video
 * offers that follow. waitAndOver leads to playGameOverScreen, which calls payRunOut first and
 * reaches recordScore through setNewScore when the panel has slid in. payRunOut has to come before
 * recordScore, because it fills finalizedScore. Flags make paying, recording and showing happen
 * once per object, so other ways out of a run can call them as well.
 */
#include "game/hud/run_results.hpp"

#include <climits>
#include <cmath>

#include "engine/tween/tween_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/globals.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/hud/hud_objects.hpp"
#include "game/menu/localize_atlas.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/android_native_share.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/my_game_center_manager_global.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

using hud::componentOf;
using hud::show;

int RunResults::finalizeScore(float score) {
    // Held at the int range: a score past it (a script's, a broken run's) must not wrap round.
    const double r = std::nearbyint(static_cast<double>(score));
    // Written as a negated test so that NaN, which fails every comparison, lands here too and
    // becomes 0. A score of 3e9 ends at INT_MAX on the next line, and under the default rounding
    // mode 2.5 becomes 2 and 3.5 becomes 4.
    if (!(r > INT_MIN)) return std::isnan(r) ? 0 : INT_MIN;
    return r < INT_MAX ? static_cast<int>(r) : INT_MAX;
}

void RunResults::bind(World& w) {
    auto find = [&w](const char* name) { return hud::findIn(w, name); };
    androidNativeShare = find("AndroidNativeShare");
    panelGameOver = find("Panel_GameOver");
    finalScore = find("Label_FINAL_SCORE");
    coinsEarnedLabel = find("Label_value_coins_earned");
    watchAndShareButton = find("WatchAndShare_Button");
    button_watch_video = find("Vungle_Button_AfterGame");
    button_watch_500_video = find("500_Button_AfterGame");
    label_vungle_button = find("Label_Vungle_Button");
    panel_vungle = find("Panel_Vungle");
    panel_vungle_reward = find("Panel_Vungle_Reward");
    label_vungle_success = find("Label_Vungle_Success");
}

void RunResults::payRunOut() {
    if (runPaid_) return;
    // Set before the work, so a second call leaves the cash, the games played and finalizedScore
    // untouched.
    runPaid_ = true;
    SaveGameManager::incrementTimesPlayed();
    finalizedScore = finalizeScore(HUDManager::curScore);
    Globals::addCoins(finalizedScore);
    SecureSaveGameManager::saveTotalCoins(Globals::totalCoins, true);
    SaveGameManager::increaseTotalMoney(finalizedScore);
}

void RunResults::recordScore() {
    if (scoreRecorded_) return;
    // Set whether or not the player is signed in, so a run recorded while signed out is not posted
    // by a later call. A call before payRunOut would record the initial 0 and block the real
    // score.
    scoreRecorded_ = true;
    if (MyGameCenterManagerGlobal::IsSignedIn()) {
        MyGameCenterManagerGlobal::postScore(finalizedScore);
        MyGameCenterManagerGlobal::scoreAchievements(finalizedScore);
    }
    const float best = SaveGameManager::getBestSprintScoreNormal();
    // An equal score is not saved again. The comparison is made in float, where whole numbers
    // above 16777216 are no longer all distinct.
    if (best < static_cast<float>(finalizedScore))
        SaveGameManager::saveBestSprintScoreNormal(static_cast<float>(finalizedScore));
}

Routine RunResults::waitAndOver() {
    co_await WaitSeconds(kGameOverDelay);
    playGameOverScreen();
}

void RunResults::playGameOverScreen() {
    if (gameOverShown_) return;
    gameOverShown_ = true;
    // Fills finalizedScore, which both labels below show.
    payRunOut();
    show(panelGameOver, true);
    // Hidden here because playWatchAndShare does nothing while the button is already active.
    show(watchAndShareButton, false);
    hud_.fader.fadeBlackIn(0.35f);
    const std::string shown = std::to_string(finalizedScore);
    if (auto* l = componentOf<Label>(finalScore)) l->setText(shown);
    if (auto* l = componentOf<Label>(coinsEarnedLabel)) l->setText(shown);
    if (SoundManager* sm = hud_.soundManager.get()) sm->fadeOutAllSounds(0.35f);
    if (GameObject* p = panelGameOver.get()) {
        const Vec3 at = p->transform.localPosition();
        // This slide does not ask for real time as the ones in PanelSlides do; the pause comes
        // from its end handler, not before it.
        tween::moveLocal(p->transform, Vec3(at.x, 20.f, at.z), 0.35f,
                         TweenOptions().curve(Ease::OutQuad).then(tween::handler(hud_, "setNewScore")));
    } else {
        // With no panel there is no slide to wait for, so the score is recorded and the game
        // paused directly.
        setNewScore();
    }
    show(hud_.panelHUD, false);
}

void RunResults::setNewScore() {
    recordScore();
    if (!hud_.paused) hud_.pause(true);
}

void RunResults::watchVideoPressed() {
    // Noted before DisplayVideo is called, so that videoCompleted finds which button to mark
    // however soon it comes.
    videoAsker_ = 1;
    videoAsked_[0] = true;
    if (auto* b = componentOf<Button>(button_watch_video)) b->setIsEnabled(false);
    if (auto* l = componentOf<Label>(label_vungle_button)) {
        // The caption is kept only on the first press. Saving it again on a later one could store
        // the waiting text as if it were the button's own.
        if (!videoCaptionKept_) {
            videoCaptionKey_ = l->key();
            videoCaptionText_ = l->text();
            videoCaptionKept_ = true;
        }
        l->setText(LocalizeAtlas::getWaitingLabel());
    }
    MyVideoAdManager::DisplayVideo();
}

void RunResults::watchVideo500Pressed() {
    // There is one asker for both buttons, so the last one pressed is credited with the next video
    // that pays.
    videoAsker_ = 2;
    videoAsked_[1] = true;
    if (auto* b = componentOf<Button>(button_watch_500_video)) b->setIsEnabled(false);
    MyVideoAdManager::DisplayVideo();
}

void RunResults::videoCompleted() {
    // Asker 1 marks slot 0 and asker 2 marks slot 1. With asker 0 no button is marked, but the
    // reward is still shown and added.
    if (videoAsker_ > 0) videoPaid_[videoAsker_ - 1] = true;
    videoAsker_ = 0;
    displayRewardDialog(kVideoReward);
    SaveGameManager::increaseTotalMoney(kVideoReward);
    // The distance is relative, so the panel goes 800 to the left of where it stands at this
    // moment.
    hud_.slides.slideHorizontal(panel_vungle.get(), -800.f);
}

void RunResults::reofferVideos() {
    // A button whose video paid stays off for the rest of the run. One whose video closed early,
    // or that found none ready, comes back once a fresh video has loaded.
    if (!(videoAsked_[0] && !videoPaid_[0]) && !(videoAsked_[1] && !videoPaid_[1])) return;
    // Asked only once a button is known to be waiting. Until a video is available the flags stay
    // set, so a later call can try again.
    if (!MyVideoAdManager::IsVideoAvailable()) return;
    if (videoAsked_[0] && !videoPaid_[0]) {
        // Back to the state before the press. If the first button is unpaid and the second has
        // paid, only the first comes back.
        videoAsked_[0] = false;
        if (auto* b = componentOf<Button>(button_watch_video)) b->setIsEnabled(true);
        if (auto* l = componentOf<Label>(label_vungle_button); l && videoCaptionKept_) {
            // A caption that had a key gets the key back rather than its old text; one without a
            // key can only be restored as text.
            if (videoCaptionKey_.empty())
                l->setText(videoCaptionText_);
            else
                l->setKey(videoCaptionKey_);
        }
    }
    if (videoAsked_[1] && !videoPaid_[1]) {
        videoAsked_[1] = false;
        if (auto* b = componentOf<Button>(button_watch_500_video)) b->setIsEnabled(true);
    }
    videoAsker_ = 0;
}

void RunResults::displayRewardDialog(int reward) {
    hud_.fader.setModalLevel(MODAL_LEVEL_2);
    hud_.fader.catchTouches(true);
    show(panel_vungle_reward, true);
    if (auto* l = componentOf<Label>(label_vungle_success)) l->setText(LocalizeAtlas::getRewardLabel(reward));
    // Names the handler that closes this dialog; vungleRewardBackPressed clears it again, so the
    // name does not outlive the dialog.
    HUDManager::closeDialogCallback = "vungleRewardBackPressed";
}

void RunResults::displayNoRewardDialog() {
    hud_.fader.setModalLevel(MODAL_LEVEL_2);
    hud_.fader.catchTouches(true);
    show(panel_vungle_reward, true);
    if (auto* l = componentOf<Label>(label_vungle_success)) l->setText(LocalizeAtlas::getVungleNoRewardLabel());
    HUDManager::closeDialogCallback = "vungleRewardBackPressed";
}

void RunResults::vungleRewardBackPressed() {
    hud_.fader.setModalLevel(MODAL_LEVEL_1);
    show(panel_vungle_reward, false);
    HUDManager::closeDialogCallback.clear();
}

void RunResults::shareScreenPressed() {
    // The share component the scene names, else the program's one; the text ends with this
    // game's store page.
    auto* share = androidNativeShare ? androidNativeShare->getComponent<AndroidNativeShare>() : nullptr;
    if (!share) share = AndroidNativeShare::Instance();
    if (share) share->ShareScreenshot("Dravio", "#Dravio : " + GeneralUtils::appPage);
}

void RunResults::ggsLeaderboardsPressed() { MyGameCenterManagerGlobal::showLeaderBoard(); }
void RunResults::ggsAchievementsPressed() { MyGameCenterManagerGlobal::showAchievements(); }
void RunResults::downloadZephPressed() { GeneralUtils::goToZephPage(); }

void RunResults::playWatchAndShare() {
    // An active button means the entrance has already been started, so repeated calls do not scale
    // it up again.
    if (!watchAndShareButton || watchAndShareButton->activeSelf()) return;
    watchAndShareButton->setActive(true);
    // At 3.4 per real second, a button of scale 1 shrinks from 3 to 1.1 in about 0.56 seconds. The
    // 0 is not used.
    hud_.startRoutine(hud_.slides.scaleFromXtoOne(watchAndShareButton, 0.f, 3.4f));
}

}  // namespace dravio
