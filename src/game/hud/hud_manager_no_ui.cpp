/*
 * Drives a run that has no panels. onStart puts the game into RUNNING and applies the stored
 * controls; onUpdate then watches for the back key and for a crash. The run's state lives in
 * GameStateManager's statics, and this component holds on to little more than the car. A crash
 * moves the state to FINISHED and starts waitAndOver, which waits and then closes the run in
 * playGameOverScreen.
 */
#include "game/hud/hud_manager_no_ui.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/save/save_game_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(HUDManagerNoUI);

void HUDManagerNoUI::fields(FieldVisitor& v) {
    v("sleepTimeout", sleepTimeout)
        .about("screen sleep asked for while this run lasts: -1 never sleep, -2 system setting");
}

// An empty store counts as MANUAL, and a string other than "MANUAL" gives AUTO, so an unknown
// value is not treated as an error.
AccelerationMode HUDManagerNoUI::accelerationFromStore(const std::string& stored) {
    return stored.empty() || stored == "MANUAL" ? AccelerationMode::MANUAL : AccelerationMode::AUTO;
}

ControllerMode HUDManagerNoUI::steeringFromStore(const std::string& stored) {
    // Without panels there is no wheel to show, so both on-screen schemes drive like buttons.
    return stored.empty() || stored == "TILT" ? ControllerMode::ANALOG : ControllerMode::DIGITAL;
}

void HUDManagerNoUI::playWow(float, float) {}

void HUDManagerNoUI::onStart() {
    setupSleepTimeout();
    carMover_ = services().car();
    if (!carMover_) log::warn("HUDManagerNoUI: no player car (object tagged \"body\" with a CarMover)");
    if (GameObject* music = world().find("MenuMusic")) {
        SoundManager* sm = services().sound();
        // src is null when either the sound manager or the AudioSource is missing, and both cases
        // take the delayed destroy below.
        if (auto* src = sm ? music->getComponent<AudioSource>() : nullptr)
            sm->startRoutine(sm->fadeoutAndDestroy(kMenuMusicFadeOut, src));
        else  // nothing to fade it: the old music still has to go
            world().destroy(music, kMenuMusicFadeOut);
    }
    CountDown();
    SwitchSteeringPanelTo(steeringFromStore(SaveGameManager::getSteeringMode()),
                          accelerationFromStore(SaveGameManager::getAccelerationMode()));
}

void HUDManagerNoUI::onUpdate() {
    // The back key wins over a crash seen in the same frame, because the return skips the
    // game-over start.
    if (Input::backKeyDown()) {
        log::info("back key: quitting");
        if (Engine::exists()) Engine::get().requestQuit(0);
        return;
    }
    if (GameStateManager::gameState == GameState::RUNNING && GameStateManager::carState == CarState::CRASHED) {
        startRoutine(waitAndOver());
        // Leaving RUNNING makes the test above fail from the next frame on, so a car that stays
        // CRASHED starts waitAndOver once and not on every frame.
        GameStateManager::gameState = GameState::FINISHED;
    }
}

void HUDManagerNoUI::SwitchSteeringPanelTo(ControllerMode c, AccelerationMode a) {
    // A value other than these two leaves the earlier controller mode in place.
    if (c == ControllerMode::ANALOG || c == ControllerMode::DIGITAL) GameStateManager::controllerMode = c;
    if (a == AccelerationMode::MANUAL) {
        GameStateManager::accelerationMode = AccelerationMode::MANUAL;
        // Lets go of a gas pedal still held from before the switch. The AUTO branch leaves the gas
        // as it is, while the brake is released for both.
        gasPressed(false);
    } else {
        GameStateManager::accelerationMode = AccelerationMode::AUTO;
    }
    brakePressed(false);
}

void HUDManagerNoUI::gasPressed(bool pressed) {
    if (carMover_) carMover_->setGasPressed(pressed);
}

void HUDManagerNoUI::brakePressed(bool pressed) {
    if (carMover_) carMover_->setBrakePressed(pressed);
    // Counts presses, not time held: a call with true adds one while RUNNING, even when there is
    // no car to brake.
    if (pressed && GameStateManager::gameState == GameState::RUNNING) GameStateManager::timesBrakePressed += 1;
}

void HUDManagerNoUI::setupSleepTimeout() {
    sleepTimeout = GameStateManager::accelerationMode == AccelerationMode::AUTO ? kNeverSleep : kSystemSleep;
}

void HUDManagerNoUI::CountDown() { GameStateManager::gameState = GameState::RUNNING; }

Routine HUDManagerNoUI::waitAndOver() {
    co_await WaitSeconds(kGameOverDelay);
    playGameOverScreen();
}

void HUDManagerNoUI::playGameOverScreen() {
    SaveGameManager::incrementTimesPlayed();
    if (SoundManager* sm = services().sound()) sm->fadeOutAllSounds(kSoundsFadeOut);
    log::info("run over after {} crash(es)", GameStateManager::timesCrashed);
}

}  // namespace dravio
