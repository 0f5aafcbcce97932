#include "game/hud/continue_offer.hpp"

#include "engine/core/time.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/hud/hud_objects.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

using hud::show;
using GSM = GameStateManager;

void ContinueOffer::bind(World& w) { panelDailyContinue = hud::findIn(w, "Panel_Daily_Continue"); }

bool ContinueOffer::shown() const { return panelDailyContinue && panelDailyContinue->activeSelf(); }

void ContinueOffer::make() {
    dailyContinuedOnce = true;
    GSM::gameState = GameState::FINISHED;
    show(hud_.panelHUD, false);
    show(panelDailyContinue, true);
    hud_.fader.fadeBlackIn(0.35f);
    if (SoundManager* sm = hud_.soundManager.get()) sm->fadeOutAllSounds(0.35f);
    if (GameObject* p = panelDailyContinue.get()) {
        const Vec3 at = p->transform.localPosition();
        tween::moveLocal(
            p->transform, Vec3(at.x, 15.f, at.z), 0.35f,
            TweenOptions().after(0.5f).curve(Ease::InQuad).then(tween::handler(hud_, "afterDailyContinueAnim")));
    }
}

void ContinueOffer::afterDailyContinueAnim() {
    // Declined (or left) while the offer was still sliding in: nothing waits for an answer.
    if (!shown() || GSM::gameState != GameState::FINISHED) return;
    if (!hud_.paused) hud_.pause(true);
    HUDManager::closeDialogCallback = "dailyContinueRejected";
}

void ContinueOffer::watchVideoContinuePressed() {
    // Only the offer on screen may ask: a completed video otherwise would bring back a car
    // that never crashed.
    if (!shown()) return;
    shouldRewardContinue = true;
    MyVideoAdManager::DisplayVideo();
}

void ContinueOffer::dailyContinueRejected() {
    if (hud_.results.gameOverShown()) return;  // the "no" button and the back key in one moment
    shouldRewardContinue = false;
    show(hud_.panelHUD, false);
    show(panelDailyContinue, false);
    Time::setTimeScale(1.f);
    GSM::gameState = GameState::FINISHED;
    hud_.results.playGameOverScreen();
    HUDManager::closeDialogCallback.clear();
}

void ContinueOffer::dailyContinueAccepted() {
    shouldRewardContinue = false;
    GSM::gameState = GameState::CONTINUE;
    hud_.fader.fadeBlackOut(0.35f);
    hud_.countIn.startAfterPause(false);
    show(panelDailyContinue, false);
    HUDManager::closeDialogCallback.clear();
}

}  // namespace dravio
