#include "game/hud/hud_manager.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/handlers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/car_controls.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/hud/hud_objects.hpp"
#include "game/menu/options_slider_manager.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(HUDManager);

// These values are static and outlast a scene; onStart sets curScore back to 0 for each run.
DRAVIO_STATIC_FIELDS(HUDManager) {
    v("curScore", HUDManager::curScore).about("the run's score so far");
    v("closeDialogCallback", HUDManager::closeDialogCallback)
        .about("HUD operation the back key runs while a dialog is open; empty: none");
}

namespace {
using GSM = GameStateManager;
using hud::componentOf;
using hud::show;
}  // namespace

void HUDManager::fields(FieldVisitor& v) {
    v("wowTexts", scoring.wowTexts).unit("objects").about("the near-miss labels, \"WowText_1\" .. \"WowText_4\"");
    v("wowTransforms", scoring.wowTransforms).unit("objects").about("the same four labels, whose transforms rise");
    v("curWowTextNo", scoring.curWowTextNo).about("counter that picks the next near-miss label");
    v("yellowColorWow", scoring.yellowColorWow).unit("rgba 0..1").about("colour of the near-miss labels");
    v("carPosX", scoring.carPosX)
        .unit("world units")
        .about("the player car's x, copied every physics step while running");
    v("speed", scoring.speed).unit("speed units").about("the player car's speed, copied every physics step");
    v("canUpdateGUITextsTimer", scoring.canUpdateGUITextsTimer)
        .unit("seconds (physics)")
        .about("since the labels were refreshed");
    v("canUpdateGUITexts", scoring.canUpdateGUITexts).about("the labels are refreshed in this physics step");
    v("realDeltaTime", scoring.realDeltaTime).unit("seconds (real)").about("between the last two physics steps");
    v("lastRealTime", scoring.lastRealTime)
        .unit("seconds (real)")
        .about("real time at the end of the last physics step");
    v("scoreText", scoring.scoreText).unit("object").about("the score label \"Value_Score\"");
    v("speedText", scoring.speedText).unit("object").about("the speed label \"Value_Speed\"");

    v("paused", paused).about("the run is paused (time nearly stopped)");
    v("curMenu", curMenu).range(-1, 1).about("open menu: -1 none, 0 the pause menu, 1 the options");
    v("exitButtonReady", exitButtonReady).about("the back key may open the pause menu");
    v("dailyContinuedOnce", offer.dailyContinuedOnce).about("the continue offer has been made in this run");
    v("shouldRewardContinue", offer.shouldRewardContinue)
        .about("the video being shown was asked for by the continue offer");
    v("menuDiff", slides.menuDiff).unit("UI units").range(0, 100000).about("how far the pause and options menus slide");
    v("carMover", carMover).unit("object").about("the player car's motion component");
    v("soundManager", soundManager).unit("object").about("the sound manager");
    v("sleepTimeout", sleepTimeout).about("screen sleep asked for: -1 never sleep, -2 system setting");
    v("lensFlareObject", lensFlareObject).unit("object name").about("lens-flare camera switched off at creation");

    v("finalizedScore", results.finalizedScore).about("the run's final score, set once at its end");
    v("MODAL_LEVEL_1", results.MODAL_LEVEL_1).about("drawing depth of the fader while no dialog is open");
    v("MODAL_LEVEL_2", results.MODAL_LEVEL_2).about("drawing depth of the fader while the reward dialog is open");
    v("androidNativeShare", results.androidNativeShare)
        .unit("object")
        .about("the share component \"AndroidNativeShare\"");
    v("finalScore", results.finalScore).unit("object").about("\"Label_FINAL_SCORE\"");
    v("coinsEarnedLabel", results.coinsEarnedLabel).unit("object").about("\"Label_value_coins_earned\"");
    v("button_watch_video", results.button_watch_video).unit("object").about("\"Vungle_Button_AfterGame\"");
    v("label_vungle_button", results.label_vungle_button).unit("object").about("\"Label_Vungle_Button\"");
    v("button_watch_500_video", results.button_watch_500_video).unit("object").about("\"500_Button_AfterGame\"");
    v("panel_vungle", results.panel_vungle).unit("object").about("\"Panel_Vungle\", the after-run video offer");
    v("panel_vungle_reward", results.panel_vungle_reward)
        .unit("object")
        .about("\"Panel_Vungle_Reward\", the reward dialog");
    v("label_vungle_success", results.label_vungle_success).unit("object").about("\"Label_Vungle_Success\"");
    v("watchAndShareButton", results.watchAndShareButton).unit("object").about("\"WatchAndShare_Button\"");

    v("sprite_black_fader", fader.sprite_black_fader).unit("object").about("\"Sprite_Black_Fader\"");
    v("panelHUD", panelHUD).unit("object").about("\"PanelHUD\", the in-run HUD");
    v("panelHUDLeft", panelHUDLeft).unit("object").about("\"Panel_HUD_Left\"");
    v("panelHUDRight", panelHUDRight).unit("object").about("\"Panel_HUD_Right\"");
    v("pauseButton", pauseButton).unit("object").about("\"Pause_Button\"");
    v("countdown", countIn.countdown).unit("object").about("\"Countdown\", the count-in label");
    v("panelButtons", panelButtons).unit("object").about("\"Panel_Buttons\", the pause menu");
    v("panelGameOver", results.panelGameOver).unit("object").about("\"Panel_GameOver\"");
    v("panelDailyContinue", offer.panelDailyContinue)
        .unit("object")
        .about("\"Panel_Daily_Continue\", the continue offer");
    v("dirtyLens", dirtyLens).unit("object").about("\"Texture_Dirty_Lens\"");

    v("analogSteerPanel", controls.analogSteerPanel).unit("object").about("\"Panel_AnalogSteer\"");
    v("digitalSteerPanel", controls.digitalSteerPanel).unit("object").about("\"Panel_DigitalSteer\"");
    v("digitalGasBrakePanel", controls.digitalGasBrakePanel).unit("object").about("\"Panel_DigitalGasBrake\"");
    v("digitalSteerAutoAccPanel", controls.digitalSteerAutoAccPanel)
        .unit("object")
        .about("\"Panel_DigitalSteerAutoAcc\"");
    v("wheelSteerPanel", controls.wheelSteerPanel).unit("object").about("\"Panel_WheelSteer\"");
    v("button_brakeForAutoAccAnalog", controls.button_brakeForAutoAccAnalog)
        .unit("object")
        .about("\"Button_BrakeForAutoAccAnalog\"");
    v("button_brakeForAutoAccDigital", controls.button_brakeForAutoAccDigital)
        .unit("object")
        .about("\"Button_BrakeForAutoAccDigital\"");
    v("button_selektor", controls.button_selektor).unit("object").about("\"Button_Selektor\", the high beam");
    v("optionsPanel", optionsPanel).unit("object").about("\"Panel_Options\"");
    v("optionsSliderManager", optionsSliderManager).unit("object").about("\"OptionsSliderManager\"");
    v("steeringCaption", controls.steeringCaption).unit("object").about("caption of the options' steering button");
    v("accelerationCaption", controls.accelerationCaption)
        .unit("object")
        .about("caption of the options' acceleration button");

    v("panel_dont_forget_brakes_left", help.panel_dont_forget_brakes_left).unit("object").about("brake reminder, tilt");
    v("panel_dont_forget_brakes_right", help.panel_dont_forget_brakes_right)
        .unit("object")
        .about("brake reminder, buttons");
    v("panel_dont_forget_brakes_middle", help.panel_dont_forget_brakes_middle)
        .unit("object")
        .about("brake reminder, automatic gas");
    v("panel_help_brake", help.panel_help_brake).unit("object").about("help panel: where the brake is");
    v("panel_help_gas", help.panel_help_gas).unit("object").about("help panel: where the gas is");
    v("panel_help_auto_acc", help.panel_help_auto_acc).unit("object").about("help panel: automatic gas");
    v("helpPanelSeconds", help.helpPanelSeconds).unit("seconds").range(0, 600).about("how long a help panel stays");
    v("helpRuns", help.helpRuns).range(0, 1000).about("first runs with a scheme that show its help panel");
}

void HUDManager::actions(ActionBinder& a) {
    a("pausePressed", [this] { pausePressed(); });
    a("restartPressed", [this] { restartPressed(); });
    a("mainMenuPressed", [this] { mainMenuPressed(); });
    a("garagePressed", [this] { garagePressed(); });
    a("watchVideoContinuePressed", [this] { offer.watchVideoContinuePressed(); });
    a("dailyContinueRejected", [this] { offer.dailyContinueRejected(); });
    a("dailyContinueAccepted", [this] { offer.dailyContinueAccepted(); });
    a("afterDailyContinueAnim", [this] { offer.afterDailyContinueAnim(); });
    a("pauseMenuArrived", [this] { pauseMenuArrived(); });
    a("disableButtonsPanel", [this] { disableButtonsPanel(); });
    a("disableButtonsAndOptionsPanel", [this] { disableButtonsAndOptionsPanel(); });
    a("shakeAndPause", [this] { shakeAndPause(); });
    a("pause", [this] { pause(true); });
    a("setNewScore", [this] { results.setNewScore(); });
    a("watchVideoPressed", [this] { results.watchVideoPressed(); });
    a("watchVideo500Pressed", [this] { results.watchVideo500Pressed(); });
    a("displayNoRewardDialog", [this] { results.displayNoRewardDialog(); });
    a("vungleRewardBackPressed", [this] { results.vungleRewardBackPressed(); });
    a("shareScreenPressed", [this] { results.shareScreenPressed(); });
    a("ggsLeaderboardsPressed", [this] { results.ggsLeaderboardsPressed(); });
    a("ggsAchievementsPressed", [this] { results.ggsAchievementsPressed(); });
    a("downloadZephPressed", [this] { results.downloadZephPressed(); });
    a("playWatchAndShare", [this] { results.playWatchAndShare(); });
    a("steeringTypePressed", [this] { controls.steeringTypePressed(); });
    a("accelerationTypePressed", [this] { controls.accelerationTypePressed(); });
    a("optionsPressed", [this] { optionsPressed(); });
    a("optionsOKPressed", [this] { optionsOKPressed(); });
    a("brakeHelperPressed", [this] { help.brakeHelperPressed(); });
    a("gasHelperPressed", [this] { help.gasHelperPressed(); });
    a("autoAccHelperPressed", [this] { help.autoAccHelperPressed(); });
    a("fadeOutBlackComplete", [this] { fader.disableFader(); });
}

// Covers destruction while still subscribed. The subscribed lambda captures this, so leaving it
// registered would let a finished video call into a destroyed object. onDisable clears the flag,
// which keeps the token from being released twice.
HUDManager::~HUDManager() {
    if (videoSubscribed_) MyVideoAdManager::videoCompleted.unsubscribe(videoToken_);
}

// ------------------------------------------------------------------ set-up

void HUDManager::onCreate() {
    // Done at creation, ahead of the lookups in onStart; a scene without an object of this name is
    // left as it is.
    if (GameObject* flare = world().find(lensFlareObject)) flare->setActive(false);
}

void HUDManager::onEnable() {
    if (!videoSubscribed_) {
        videoToken_ = MyVideoAdManager::videoCompleted.subscribe([this] { DidCompleteRewardedVideoEvent(); });
        videoSubscribed_ = true;
    }
    // The pedal, steering and high-beam buttons come to the HUD first.
    carcontrols::PressRoute route;
    route.gas = [this](bool p) { controls.gasPressed(p); };
    route.brake = [this](bool p) { controls.brakePressed(p); };
    route.selektor = [this](bool p) { controls.selektorPressed(p); };
    route.left = [this](bool p) { controls.leftPressed(p); };
    route.right = [this](bool p) { controls.rightPressed(p); };
    carcontrols::setPressRoute(*this, std::move(route));
}

// While the HUD is disabled, a finished video grants neither coins nor a continue through it, and
// button presses are no longer routed to it. onEnable sets both up again.
void HUDManager::onDisable() {
    if (videoSubscribed_) MyVideoAdManager::videoCompleted.unsubscribe(videoToken_);
    videoSubscribed_ = false;
    carcontrols::clearPressRoute(*this);
}

void HUDManager::bindSceneObjects() {
    World& w = world();
    auto find = [&w](const char* name) { return hud::findIn(w, name); };
    soundManager.reset(services().sound());
    optionsSliderManager.reset(componentOf<OptionsSliderManager>(find("OptionsSliderManager")));
    dirtyLens = find("Texture_Dirty_Lens");
    panelHUD = find("PanelHUD");
    panelHUDLeft = find("Panel_HUD_Left");
    panelHUDRight = find("Panel_HUD_Right");
    pauseButton = find("Pause_Button");
    panelButtons = find("Panel_Buttons");
    optionsPanel = find("Panel_Options");
    scoring.bind(w);
    countIn.bind(w);
    offer.bind(w);
    results.bind(w);
    controls.bind(w);
    help.bind(w);
    fader.bind(w);
}

void HUDManager::onStart() {
    bindSceneObjects();
    slides.holdRestPlaces();
    show(dirtyLens, false);
    fader.catchTouches(false);
    setupSleepTimeout();
    carMover.reset(services().car());
    if (!carMover) log::warn("HUDManager: no player car (object tagged \"body\" with a CarMover)");
    if (GameObject* music = world().find("MenuMusic")) {
        SoundManager* sm = soundManager.get();
        if (auto* src = sm ? music->getComponent<AudioSource>() : nullptr)
            sm->startRoutine(sm->fadeoutAndDestroy(1.f, src));
        else
            world().destroy(music, 1.f);
    }
    GSM::selektorEnabled = true;
    GSM::hornEnabled = true;
    show(controls.button_selektor, true);
    show(results.panel_vungle_reward, false);

    curScore = 0.f;
    paused = false;
    exitButtonReady = true;
    scoring.startRun();

    countIn.start();

    const AccelerationMode acc = ControlPanels::accelerationFromStore(SaveGameManager::getAccelerationMode());
    controls.SwitchSteeringPanelTo(ControllerMode::ANALOG, acc);

    help.remindOfTheBrakes(acc);

    for (const ObjRef& p :
         {offer.panelDailyContinue, results.panelGameOver, optionsPanel, panelButtons, panelHUDLeft, panelHUDRight})
        show(p, false);
}

void HUDManager::playWow(float posX, float /*carSpeed*/) { scoring.playWow(posX); }

// ------------------------------------------------------------------ every step

void HUDManager::onFixedUpdate() {
    scoring.beginStep();
    CarMover* car = carMover.get();
    if (car) scoring.speed = car->getSpeed();
    if (GSM::gameState == GameState::RUNNING) {
        if (GSM::carState == CarState::CRASHED) {
            // The crash's screens come up on top: a pause menu on its way in goes back.
            if (slides.pauseMenuComing()) cancelPauseMenu();
            if (!MyVideoAdManager::IsVideoAvailable() || offer.dailyContinuedOnce) {
                startRoutine(results.waitAndOver());
                GSM::gameState = GameState::FINISHED;
                show(pauseButton, false);
                exitButtonReady = false;
            } else {
                offer.make();
            }
        }
        if (car) scoring.carPosX = car->getPosX();
    }
    scoring.refreshLabels();
    scoring.endStep();
}

// ------------------------------------------------------------------ every frame

void HUDManager::onUpdate() {
    if (results.gameOverShown()) results.reofferVideos();
    help.followTheDevice();
    if (GSM::gameState != GameState::RUNNING && GSM::gameState != GameState::FINISHED) return;
    if (!Input::backKeyDown()) return;
    if (!closeDialogCallback.empty()) {
        const std::string name = closeDialogCallback;
        closeDialogCallback.clear();
        if (auto fn = findHandler(*this, name))
            fn();
        else
            log::error("HUDManager: no operation '{}' for the back key", name);
    } else if (GSM::gameState == GameState::FINISHED) {
        mainMenuPressed();
    } else if (exitButtonReady) {
        pausePressed();
        exitButtonReady = false;
    }
}

// Closing the game between the crash and the results still pays the finished run and keeps
// its best score, as every other way out of it does.
void HUDManager::onAppQuit() {
    if (GSM::gameState != GameState::FINISHED) return;
    results.payRunOut();
    results.recordScore();
}

void HUDManager::onAppPause(bool isPaused) {
    // A game sent to the background stays paused: while it runs, while its pause menu is still
    // on the way in, during the start count-in and during the count-in after a pause.
    const bool live = GSM::gameState == GameState::RUNNING || GSM::gameState == GameState::STARTING ||
                      GSM::gameState == GameState::CONTINUE;
    if (live && (!paused || countIn.countingInAfterPause())) {
        if (isPaused) moveInFast();
        if (SoundManager* sm = soundManager.get()) {
            sm->stopAllSounds();
            sm->music.stopMusic();
        }
    }
    sleepTimeout = isPaused ? kSystemSleep : kNeverSleep;
}

void HUDManager::DidCompleteRewardedVideoEvent() {
    if (offer.shouldRewardContinue) {
        offer.dailyContinueAccepted();
        return;
    }
    results.videoCompleted();
}

// ------------------------------------------------------------------ pause

void HUDManager::pause(bool /*showBanner*/) {
    // Flips the state instead of setting it: a second call undoes the first, and callers have to
    // know which way the call will go.
    paused = !paused;
    // Chosen from the current time scale, not from the paused flag. After dailyContinueRejected
    // has put the scale back to 1, the call in setNewScore therefore slows time again.
    Time::setTimeScale(Time::timeScale() < 1.f ? 1.f : kPausedTimeScale);
    if (paused) exitButtonReady = true;
}

void HUDManager::pausePressed() {
    if (slides.pauseMenuComing()) return;  // the menu is on its way in: it comes in and pauses
    if (paused) {
        if (curMenu != -1) moveOut();
    } else {
        moveIn();
    }
}

void HUDManager::moveIn() {
    // Once the run is over its own screens are in front; a second request while the menu comes
    // in changes nothing.
    if (slides.pauseMenuComing() || GSM::gameState == GameState::FINISHED) return;
    countIn.cutStart();
    slides.stopMenuSlides();
    if (optionsPanel && optionsPanel->activeSelf() && curMenu != 1) {
        slides.parkOptions();
        show(optionsPanel, false);
    }
    show(panelButtons, true);
    if (SoundManager* sm = soundManager.get()) sm->fadeOutAll(0.35f);
    fader.fadeBlackIn(0.35f);
    slides.pauseMenuIn();
    show(panelHUD, false);
    curMenu = 0;
    if (!panelButtons) pauseMenuArrived();
}

void HUDManager::pauseMenuArrived() {
    slides.pauseMenuArrived();
    if (!paused) pause(true);
}

void HUDManager::moveInFast() {
    countIn.cutStart();
    // Sent away while counting in after a pause: back to the pause menu.
    countIn.cutAfterPause();
    slides.stopMenuSlides();
    slides.parkOptions();
    show(optionsPanel, false);
    show(panelButtons, true);
    fader.darkNow();
    slides.pauseMenuInPlace();
    show(panelHUD, false);
    curMenu = 0;
    if (!paused) pause(true);
    exitButtonReady = true;
}

void HUDManager::cancelPauseMenu() {
    slides.stopMenuSlides();
    slides.parkPauseMenu();
    show(panelButtons, false);
    curMenu = -1;
    show(panelHUD, true);
    fader.fadeBlackOut(0.35f);
    if (SoundManager* sm = soundManager.get()) sm->music.fadeInMusic(0.35f);
}

void HUDManager::resumeBeforeTheStart() {
    // The start count-in is the count-in after this pause: the car stands until "GO!" anyway.
    countIn.countInAgain = false;
    fader.fadeBlackOut(0.35f);
    if (curMenu == 1) {
        storeOptions();
        slides.optionsOut("disableButtonsAndOptionsPanel");
    }
    if (curMenu == 0) slides.pauseMenuOut("disableButtonsAndOptionsPanel");
    curMenu = -1;
    if (paused) pause(true);
    reopenHUDAfterPause();
    if (SoundManager* sm = soundManager.get()) sm->fadeInAll(0.35f);
    exitButtonReady = true;
    countIn.start();
}

void HUDManager::storeOptions() {
    SaveGameManager::saveSoundVolume(SoundManager::soundVolume);
    SaveGameManager::saveMusicVolume(SoundManager::musicVolume);
    SaveGameManager::saveSteeringMode(ControlPanels::steeringStoreName(GSM::controllerMode));
    SaveGameManager::saveAccelerationMode(GSM::accelerationMode == AccelerationMode::MANUAL ? "MANUAL" : "AUTO");
    GSM::selektorEnabled = true;
    GSM::hornEnabled = true;
    show(controls.button_selektor, false);
    show(controls.button_selektor, true);
    setupSleepTimeout();
}

void HUDManager::moveOut() {
    if (countIn.countInAgain) {
        resumeBeforeTheStart();
        return;
    }
    countIn.startAfterPause(true);
    fader.fadeBlackOut(0.35f);
    if (curMenu == 1) {
        slides.optionsOut();
        storeOptions();
    }
    if (curMenu == 0) slides.pauseMenuOut();
    curMenu = -1;
}

void HUDManager::reopenHUDAfterPause() {
    show(panelHUD, true);
    controls.SwitchSteeringPanelTo(GSM::controllerMode, GSM::accelerationMode);
}

void HUDManager::optionsPressed() {
    if (curMenu != 0 || slides.pauseMenuComing()) return;  // the pause menu in place first
    curMenu = 1;
    show(optionsPanel, true);
    controls.refreshSchemeCaptions();
    if (OptionsSliderManager* o = optionsSliderManager.get()) o->initSliders();
    slides.optionsIn();
    slides.pauseMenuOut();
}

void HUDManager::optionsOKPressed() {
    // Ignores a press while the options are already closing, because moveOut would start a second
    // count and a second slide.
    if (curMenu != 1) return;
    if (SoundManager* sm = soundManager.get()) sm->stopAllSounds();
    moveOut();
}

void HUDManager::setupSleepTimeout() { sleepTimeout = kNeverSleep; }
void HUDManager::disableButtonsPanel() { show(panelButtons, false); }
void HUDManager::disableButtonsAndOptionsPanel() {
    show(panelButtons, false);
    show(optionsPanel, false);
}

// ------------------------------------------------------------------ after the run

RunHud::AfterRunScreen HUDManager::afterRunScreen() const {
    auto shown = [](const ObjRef& panel) { return panel && panel->activeInHierarchy(); };
    if (shown(offer.panelDailyContinue)) return AfterRunScreen::ContinueOffer;
    if (shown(results.panelGameOver)) return AfterRunScreen::GameOver;
    return AfterRunScreen::None;
}

void HUDManager::answerAfterRunScreen(AfterRunScreen screen) {
    if (screen == AfterRunScreen::ContinueOffer) offer.dailyContinueRejected();
    if (screen == AfterRunScreen::GameOver) restartPressed();
}

// ------------------------------------------------------------------ leaving

void HUDManager::leaveTo(const char* menu, bool systemSleep) {
    // A finished run is paid and stored however it is left, before its results are up or after.
    if (GSM::gameState == GameState::FINISHED) {
        results.payRunOut();
        results.recordScore();
    }
    Time::setTimeScale(1.f);
    if (systemSleep) sleepTimeout = kSystemSleep;
    GSM::menuToLoad = menu;
    world().loadScene("menu_loader");
}

// A restart leads into another run and keeps the current sleep setting; the two exits below hand
// screen sleep back to the system.
void HUDManager::restartPressed() { leaveTo("restart", false); }
void HUDManager::mainMenuPressed() { leaveTo("menu", true); }
void HUDManager::garagePressed() { leaveTo("carselect_new", true); }

}  // namespace dravio
