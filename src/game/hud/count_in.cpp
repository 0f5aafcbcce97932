/*
 * Runs two counts as routines on the HUDManager, each with its own id and running flag so that a
 * pause can stop the right one. The start count moves the game state from STARTING to RUNNING at
 * "GO!", and cutStart reads that state to tell how far it had come. The count after a pause leaves
 * the state alone and lifts the pause instead.
 */
#include "game/hud/count_in.hpp"

#include "engine/ui/label.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/hud/hud_objects.hpp"
#include "game/menu/localize_atlas.hpp"

namespace dravio {

using hud::componentOf;
using hud::show;
using GSM = GameStateManager;

void CountIn::bind(World& w) { countdown = hud::findIn(w, "Countdown"); }

void CountIn::start() { countIn_ = hud_.startRoutine(CountDown()); }

void CountIn::startAfterPause(bool fadeInMusic) {
    countInAfterPause_ = hud_.startRoutine(CountDownAfterPause(fadeInMusic));
}

void CountIn::hideLabel() {
    if (auto* l = componentOf<Label>(countdown)) l->setEnabled(false);
    show(countdown, false);
}

void CountIn::cutStart() {
    if (!countingIn_) return;
    hud_.stopRoutine(countIn_);
    // A stopped routine does not reach its own last lines, so the flag and the label are put right
    // here.
    countingIn_ = false;
    hideLabel();
    if (GSM::gameState == GameState::STARTING)
        countInAgain = true;  // it counts in from "3" when the run resumes
    else
        hud_.help.showForScheme();  // cut while "GO!" was up: what came after it
}

void CountIn::cutAfterPause() {
    if (!countingInAfterPause_) return;
    hud_.stopRoutine(countInAfterPause_);
    countingInAfterPause_ = false;
    hideLabel();
}

Routine CountIn::CountDown() {
    // Set before the wait for the traffic, so a pause during that wait is also a cut and leads to
    // countInAgain.
    countingIn_ = true;
    GSM::gameState = GameState::STARTING;
    while (!Globals::trafficWarmedUp) co_await WaitSeconds(0.1);
    // The fade takes 1.75 real seconds and "GO!" comes after 0.2 + 3 x 0.5 = 1.7 game seconds, so
    // at normal speed the road is almost clear when the car may go.
    hud_.fader.fadeBlackOut(1.75f);
    co_await WaitSeconds(0.2);
    Label* label = componentOf<Label>(countdown);
    show(countdown, true);
    if (label) label->setEnabled(true);
    for (const char* digit : {"3", "2", "1"}) {
        // The label is looked up again after each wait, as it may have gone in the meantime.
        if ((label = componentOf<Label>(countdown))) label->setText(digit);
        co_await WaitSeconds(0.5);
    }
    if ((label = componentOf<Label>(countdown))) label->setText(LocalizeAtlas::getGoLabel());
    GSM::gameState = GameState::RUNNING;
    show(hud_.panelHUDLeft, true);
    show(hud_.panelHUDRight, true);
    co_await WaitSeconds(0.7);
    if ((label = componentOf<Label>(countdown))) label->setEnabled(false);
    show(countdown, false);
    countingIn_ = false;
    // The first-run help comes once the count is off the screen: on a phone held upright there
    // is no room for both in the middle, and it is once the car goes that the pedals matter.
    hud_.help.showForScheme();
}

Routine CountIn::CountDownAfterPause(bool fadeInMusic) {
    countingInAfterPause_ = true;
    show(countdown, true);
    Label* label = componentOf<Label>(countdown);
    if (label) {
        label->setEnabled(true);
        label->setText("3");
    }
    // Real seconds, because the pause holds until "GO!": 3 x 0.5 = 1.5 seconds from "3" to the
    // resume.
    co_await WaitRealSeconds(0.5);
    if ((label = componentOf<Label>(countdown))) label->setText("2");
    show(hud_.panelButtons, false);
    show(hud_.optionsPanel, false);
    co_await WaitRealSeconds(0.5);
    if ((label = componentOf<Label>(countdown))) label->setText("1");
    co_await WaitRealSeconds(0.5);
    if ((label = componentOf<Label>(countdown))) label->setText(LocalizeAtlas::getGoLabel());
    // ContinueOffer makes the same call to enter the pause, so the check of `paused` is what makes
    // it a resume here.
    if (hud_.paused) hud_.pause(true);
    hud_.reopenHUDAfterPause();
    if (SoundManager* sm = hud_.soundManager.get()) {
        if (fadeInMusic)
            sm->fadeInAll(0.35f);
        else
            sm->fadeInAllSounds(0.35f);
    }
    co_await WaitRealSeconds(0.7);
    if ((label = componentOf<Label>(countdown))) label->setEnabled(false);
    show(countdown, false);
    // Reached by a count that runs to its end; cutAfterPause does not set it.
    hud_.exitButtonReady = true;
    countingInAfterPause_ = false;
}

}  // namespace dravio
