#include "game/hud/hud_manager.hpp"

#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/handlers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/widget.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/car_controls.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/core/scene_services.hpp"
#include "game/menu/localize_atlas.hpp"
#include "game/menu/options_slider_manager.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/services/android_native_share.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/my_game_center_manager_global.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(HUDManager);

DRAVIO_STATIC_FIELDS(HUDManager) {
    v("curScore", HUDManager::curScore).about("the run's score so far");
    v("closeDialogCallback", HUDManager::closeDialogCallback)
        .about("HUD operation the back key runs while a dialog is open; empty: none");
}

namespace {
using GSM = GameStateManager;

template <class T>
T* componentOf(const ObjRef& o) {
    return o ? o->getComponent<T>() : nullptr;
}

const char* steeringStoreName(ControllerMode c) {
    switch (c) {
        case ControllerMode::ANALOG: return "TILT";
        case ControllerMode::DIGITAL: return "TOUCH";
        case ControllerMode::WHEEL: return "WHEEL";
    }
    return "TILT";
}

void placeX(const ObjRef& o, float x) {
    if (!o) return;
    Vec3 at = o->transform.localPosition();
    at.x = x;
    o->transform.setLocalPosition(at);
}
float xOf(const ObjRef& o) { return o ? o->transform.localPosition().x : 0.f; }
}  // namespace

void HUDManager::fields(FieldVisitor& v) {
    v("wowTexts", wowTexts).unit("objects").about("the near-miss labels, \"WowText_1\" .. \"WowText_4\"");
    v("wowTransforms", wowTransforms).unit("objects").about("the same four labels, whose transforms rise");
    v("curWowTextNo", curWowTextNo).about("counter that picks the next near-miss label");
    v("yellowColorWow", yellowColorWow).unit("rgba 0..1").about("colour of the near-miss labels");
    v("carPosX", carPosX).unit("world units").about("the player car's x, copied every physics step while running");
    v("speed", speed).unit("speed units").about("the player car's speed, copied every physics step");
    v("canUpdateGUITextsTimer", canUpdateGUITextsTimer)
        .unit("seconds (physics)")
        .about("since the labels were refreshed");
    v("canUpdateGUITexts", canUpdateGUITexts).about("the labels are refreshed in this physics step");
    v("realDeltaTime", realDeltaTime).unit("seconds (real)").about("between the last two physics steps");
    v("lastRealTime", lastRealTime).unit("seconds (real)").about("real time at the end of the last physics step");
    v("scoreText", scoreText).unit("object").about("the score label \"Value_Score\"");
    v("speedText", speedText).unit("object").about("the speed label \"Value_Speed\"");

    v("paused", paused).about("the run is paused (time nearly stopped)");
    v("curMenu", curMenu).range(-1, 1).about("open menu: -1 none, 0 the pause menu, 1 the options");
    v("exitButtonReady", exitButtonReady).about("the back key may open the pause menu");
    v("dailyContinuedOnce", dailyContinuedOnce).about("the continue offer has been made in this run");
    v("shouldRewardContinue", shouldRewardContinue).about("the video being shown was asked for by the continue offer");
    v("menuDiff", menuDiff).unit("UI units").range(0, 100000).about("how far the pause and options menus slide");
    v("carMover", carMover).unit("object").about("the player car's motion component");
    v("soundManager", soundManager).unit("object").about("the sound manager");
    v("sleepTimeout", sleepTimeout).about("screen sleep asked for: -1 never sleep, -2 system setting");
    v("lensFlareObject", lensFlareObject).unit("object name").about("lens-flare camera switched off at creation");

    v("finalizedScore", finalizedScore).about("the run's final score, set once at its end");
    v("MODAL_LEVEL_1", MODAL_LEVEL_1).about("drawing depth of the fader while no dialog is open");
    v("MODAL_LEVEL_2", MODAL_LEVEL_2).about("drawing depth of the fader while the reward dialog is open");
    v("androidNativeShare", androidNativeShare).unit("object").about("the share component \"AndroidNativeShare\"");
    v("finalScore", finalScore).unit("object").about("\"Label_FINAL_SCORE\"");
    v("coinsEarnedLabel", coinsEarnedLabel).unit("object").about("\"Label_value_coins_earned\"");
    v("button_watch_video", button_watch_video).unit("object").about("\"Vungle_Button_AfterGame\"");
    v("label_vungle_button", label_vungle_button).unit("object").about("\"Label_Vungle_Button\"");
    v("button_watch_500_video", button_watch_500_video).unit("object").about("\"500_Button_AfterGame\"");
    v("panel_vungle", panel_vungle).unit("object").about("\"Panel_Vungle\", the after-run video offer");
    v("panel_vungle_reward", panel_vungle_reward).unit("object").about("\"Panel_Vungle_Reward\", the reward dialog");
    v("label_vungle_success", label_vungle_success).unit("object").about("\"Label_Vungle_Success\"");
    v("watchAndShareButton", watchAndShareButton).unit("object").about("\"WatchAndShare_Button\"");

    v("sprite_black_fader", sprite_black_fader).unit("object").about("\"Sprite_Black_Fader\"");
    v("panelHUD", panelHUD).unit("object").about("\"PanelHUD\", the in-run HUD");
    v("panelHUDLeft", panelHUDLeft).unit("object").about("\"Panel_HUD_Left\"");
    v("panelHUDRight", panelHUDRight).unit("object").about("\"Panel_HUD_Right\"");
    v("pauseButton", pauseButton).unit("object").about("\"Pause_Button\"");
    v("countdown", countdown).unit("object").about("\"Countdown\", the count-in label");
    v("panelButtons", panelButtons).unit("object").about("\"Panel_Buttons\", the pause menu");
    v("panelGameOver", panelGameOver).unit("object").about("\"Panel_GameOver\"");
    v("panelDailyContinue", panelDailyContinue).unit("object").about("\"Panel_Daily_Continue\", the continue offer");
    v("dirtyLens", dirtyLens).unit("object").about("\"Texture_Dirty_Lens\"");

    v("analogSteerPanel", analogSteerPanel).unit("object").about("\"Panel_AnalogSteer\"");
    v("digitalSteerPanel", digitalSteerPanel).unit("object").about("\"Panel_DigitalSteer\"");
    v("digitalGasBrakePanel", digitalGasBrakePanel).unit("object").about("\"Panel_DigitalGasBrake\"");
    v("digitalSteerAutoAccPanel", digitalSteerAutoAccPanel).unit("object").about("\"Panel_DigitalSteerAutoAcc\"");
    v("wheelSteerPanel", wheelSteerPanel).unit("object").about("\"Panel_WheelSteer\"");
    v("button_brakeForAutoAccAnalog", button_brakeForAutoAccAnalog)
        .unit("object")
        .about("\"Button_BrakeForAutoAccAnalog\"");
    v("button_brakeForAutoAccDigital", button_brakeForAutoAccDigital)
        .unit("object")
        .about("\"Button_BrakeForAutoAccDigital\"");
    v("button_selektor", button_selektor).unit("object").about("\"Button_Selektor\", the high beam");
    v("optionsPanel", optionsPanel).unit("object").about("\"Panel_Options\"");
    v("optionsSliderManager", optionsSliderManager).unit("object").about("\"OptionsSliderManager\"");
    v("steeringCaption", steeringCaption).unit("object").about("caption of the options' steering button");
    v("accelerationCaption", accelerationCaption).unit("object").about("caption of the options' acceleration button");

    v("panel_dont_forget_brakes_left", panel_dont_forget_brakes_left).unit("object").about("brake reminder, tilt");
    v("panel_dont_forget_brakes_right", panel_dont_forget_brakes_right).unit("object").about("brake reminder, buttons");
    v("panel_dont_forget_brakes_middle", panel_dont_forget_brakes_middle)
        .unit("object")
        .about("brake reminder, automatic gas");
    v("panel_help_brake", panel_help_brake).unit("object").about("help panel: where the brake is");
    v("panel_help_gas", panel_help_gas).unit("object").about("help panel: where the gas is");
    v("panel_help_auto_acc", panel_help_auto_acc).unit("object").about("help panel: automatic gas");
    v("helpPanelSeconds", helpPanelSeconds).unit("seconds").range(0, 600).about("how long a help panel stays");
    v("helpRuns", helpRuns).range(0, 1000).about("first runs with a scheme that show its help panel");
}

void HUDManager::actions(ActionBinder& a) {
    a("pausePressed", [this] { pausePressed(); });
    a("restartPressed", [this] { restartPressed(); });
    a("mainMenuPressed", [this] { mainMenuPressed(); });
    a("garagePressed", [this] { garagePressed(); });
    a("watchVideoContinuePressed", [this] { watchVideoContinuePressed(); });
    a("dailyContinueRejected", [this] { dailyContinueRejected(); });
    a("dailyContinueAccepted", [this] { dailyContinueAccepted(); });
    a("afterDailyContinueAnim", [this] { afterDailyContinueAnim(); });
    a("pauseMenuArrived", [this] { pauseMenuArrived(); });
    a("disableButtonsPanel", [this] { disableButtonsPanel(); });
    a("disableButtonsAndOptionsPanel", [this] { disableButtonsAndOptionsPanel(); });
    a("shakeAndPause", [this] { shakeAndPause(); });
    a("pause", [this] { pause(true); });
    a("setNewScore", [this] { setNewScore(); });
    a("watchVideoPressed", [this] { watchVideoPressed(); });
    a("watchVideo500Pressed", [this] { watchVideo500Pressed(); });
    a("displayNoRewardDialog", [this] { displayNoRewardDialog(); });
    a("vungleRewardBackPressed", [this] { vungleRewardBackPressed(); });
    a("shareScreenPressed", [this] { shareScreenPressed(); });
    a("ggsLeaderboardsPressed", [this] { ggsLeaderboardsPressed(); });
    a("ggsAchievementsPressed", [this] { ggsAchievementsPressed(); });
    a("downloadZephPressed", [this] { downloadZephPressed(); });
    a("playWatchAndShare", [this] { playWatchAndShare(); });
    a("steeringTypePressed", [this] { steeringTypePressed(); });
    a("accelerationTypePressed", [this] { accelerationTypePressed(); });
    a("optionsPressed", [this] { optionsPressed(); });
    a("optionsOKPressed", [this] { optionsOKPressed(); });
    a("brakeHelperPressed", [this] { brakeHelperPressed(); });
    a("gasHelperPressed", [this] { gasHelperPressed(); });
    a("autoAccHelperPressed", [this] { autoAccHelperPressed(); });
    a("fadeOutBlackComplete", [this] { fadeOutBlackComplete(); });
}

HUDManager::~HUDManager() {
    if (videoSubscribed_) MyVideoAdManager::videoCompleted.unsubscribe(videoToken_);
}

// ------------------------------------------------------------------ texts

std::string HUDManager::scoreLabelText(float score) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(score));
    return buf;
}

std::string HUDManager::speedLabelText(float s) {
    const double r = std::round(static_cast<double>(s));  // "#": away from zero at halves, no "0"
    if (r == 0.0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

int HUDManager::finalizeScore(float score) {
    // Held at the int range: a score past it (a script's, a broken run's) must not wrap round.
    const double r = std::nearbyint(static_cast<double>(score));
    if (!(r > INT_MIN)) return std::isnan(r) ? 0 : INT_MIN;
    return r < INT_MAX ? static_cast<int>(r) : INT_MAX;
}

AccelerationMode HUDManager::accelerationFromStore(const std::string& stored) {
    return stored.empty() || stored == "MANUAL" ? AccelerationMode::MANUAL : AccelerationMode::AUTO;
}

std::string HUDManager::helpRunsKey(ControllerMode c, AccelerationMode a) {
    return std::string(steeringStoreName(c)) + (a == AccelerationMode::AUTO ? "_AUTO" : "_MANUAL");
}

// ------------------------------------------------------------------ set-up

void HUDManager::onCreate() {
    if (GameObject* flare = world().find(lensFlareObject)) flare->setActive(false);
}

void HUDManager::onEnable() {
    if (!videoSubscribed_) {
        videoToken_ = MyVideoAdManager::videoCompleted.subscribe([this] { DidCompleteRewardedVideoEvent(); });
        videoSubscribed_ = true;
    }
    // The pedal, steering and high-beam buttons come to the HUD first.
    carcontrols::PressRoute route;
    route.gas = [this](bool p) { gasPressed(p); };
    route.brake = [this](bool p) { brakePressed(p); };
    route.selektor = [this](bool p) { selektorPressed(p); };
    route.left = [this](bool p) { leftPressed(p); };
    route.right = [this](bool p) { rightPressed(p); };
    carcontrols::setPressRoute(*this, std::move(route));
}

void HUDManager::onDisable() {
    if (videoSubscribed_) MyVideoAdManager::videoCompleted.unsubscribe(videoToken_);
    videoSubscribed_ = false;
    carcontrols::clearPressRoute(*this);
}

void HUDManager::bindSceneObjects() {
    World& w = world();
    auto find = [&w](const char* name) { return ObjRef(w.find(name)); };
    soundManager.reset(services().sound());
    androidNativeShare = find("AndroidNativeShare");
    optionsSliderManager.reset(componentOf<OptionsSliderManager>(find("OptionsSliderManager")));
    dirtyLens = find("Texture_Dirty_Lens");
    panelHUD = find("PanelHUD");
    panelHUDLeft = find("Panel_HUD_Left");
    panelHUDRight = find("Panel_HUD_Right");
    pauseButton = find("Pause_Button");
    countdown = find("Countdown");
    panelButtons = find("Panel_Buttons");
    optionsPanel = find("Panel_Options");
    panelGameOver = find("Panel_GameOver");
    panelDailyContinue = find("Panel_Daily_Continue");
    sprite_black_fader = find("Sprite_Black_Fader");
    scoreText = find("Value_Score");
    speedText = find("Value_Speed");
    wowTexts.clear();
    for (const char* n : {"WowText_1", "WowText_2", "WowText_3", "WowText_4"}) wowTexts.push_back(find(n));
    wowTransforms = wowTexts;
    button_selektor = find("Button_Selektor");
    digitalSteerPanel = find("Panel_DigitalSteer");
    digitalGasBrakePanel = find("Panel_DigitalGasBrake");
    analogSteerPanel = find("Panel_AnalogSteer");
    wheelSteerPanel = find("Panel_WheelSteer");
    digitalSteerAutoAccPanel = find("Panel_DigitalSteerAutoAcc");
    button_brakeForAutoAccAnalog = find("Button_BrakeForAutoAccAnalog");
    button_brakeForAutoAccDigital = find("Button_BrakeForAutoAccDigital");
    finalScore = find("Label_FINAL_SCORE");
    coinsEarnedLabel = find("Label_value_coins_earned");
    watchAndShareButton = find("WatchAndShare_Button");
    button_watch_video = find("Vungle_Button_AfterGame");
    button_watch_500_video = find("500_Button_AfterGame");
    label_vungle_button = find("Label_Vungle_Button");
    panel_vungle = find("Panel_Vungle");
    panel_vungle_reward = find("Panel_Vungle_Reward");
    label_vungle_success = find("Label_Vungle_Success");
    steeringCaption = find("Label_Steering_Type");
    accelerationCaption = find("Label_Acceleration_Type");
    panel_dont_forget_brakes_left = find("panel_dont_forget_brakes_left");
    panel_dont_forget_brakes_right = find("panel_dont_forget_brakes_right");
    panel_dont_forget_brakes_middle = find("panel_dont_forget_brakes_middle");
    panel_help_brake = find("panel_help_brake");
    panel_help_gas = find("panel_help_gas");
    panel_help_auto_acc = find("panel_help_auto_acc");
    helpTexts_.clear();
    for (const char* n : {"panel_help_brake_Text", "panel_help_gas_Text", "panel_help_auto_acc_Text"}) {
        ObjRef o = find(n);
        auto* l = componentOf<Label>(o);
        helpTexts_.push_back({o, l ? l->key() : std::string()});
    }
}

void HUDManager::show(const ObjRef& o, bool on) {
    if (o) o->setActive(on);
}

void HUDManager::onStart() {
    bindSceneObjects();
    // The menus' resting places: every slide of theirs aims at one of two fixed places, so that a
    // slide started over another never leaves them half on the screen.
    if (panelButtons) pauseMenuRestX_ = panelButtons->transform.localPosition().x;
    if (optionsPanel) optionsRestX_ = optionsPanel->transform.localPosition().x;
    show(dirtyLens, false);
    if (auto* fader = componentOf<Widget>(sprite_black_fader)) fader->setColliderEnabled(false);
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
    show(button_selektor, true);
    show(panel_vungle_reward, false);

    curScore = 0.f;
    paused = false;
    exitButtonReady = true;
    yellowColorWow = GSM::selectedLevel == Level::DESERT ? Vec4(0.8f, 0.51f, 0.f, 1.f) : Vec4(1.f, 0.78f, 0.f, 1.f);
    for (const ObjRef& t : wowTransforms) wowFinished(t.get());
    if (auto* s = componentOf<Label>(scoreText)) s->setText(scoreLabelText(0.f));
    if (auto* s = componentOf<Label>(speedText)) s->setText({});

    countIn_ = startRoutine(CountDown());

    const AccelerationMode acc = accelerationFromStore(SaveGameManager::getAccelerationMode());
    SwitchSteeringPanelTo(ControllerMode::ANALOG, acc);

    // The brake reminder: on the second run that ends in a crash, then on the fifth, unless the
    // player has found the brake by then.
    if (GSM::timesCrashed <= 4 && GSM::timesBrakePressed == 0 && GSM::BRAKE_REMINDER_FREQUENCY != 0 &&
        GSM::timesCrashed % GSM::BRAKE_REMINDER_FREQUENCY == 1) {
        ObjRef panel = acc == AccelerationMode::AUTO                   ? panel_dont_forget_brakes_middle
                       : GSM::controllerMode == ControllerMode::ANALOG ? panel_dont_forget_brakes_left
                                                                       : panel_dont_forget_brakes_right;
        startRoutine(blinkDontForgetBrakes(panel));
        GSM::BRAKE_REMINDER_FREQUENCY += 1;
    }

    for (const ObjRef& p : {panelDailyContinue, panelGameOver, optionsPanel, panelButtons, panelHUDLeft, panelHUDRight})
        show(p, false);
}

// ------------------------------------------------------------------ scoring

void HUDManager::playWow(float posX, float /*carSpeed*/) {
    const int points = GSM::scoreMultiplier;
    const int i = selectEmptyWowText();
    GameObject* go = i < static_cast<int>(wowTransforms.size()) ? wowTransforms[i].get() : nullptr;
    Label* label = i < static_cast<int>(wowTexts.size()) ? componentOf<Label>(wowTexts[i]) : nullptr;
    const float x = carPosX > posX ? -kWowSideX : kWowSideX;
    animateWow(label, go, x, kWowStartY, "+" + std::to_string(points), yellowColorWow);
    curScore += static_cast<float>(points);
}

int HUDManager::selectEmptyWowText() {
    const int i = ((curWowTextNo % 4) + 4) % 4;
    curWowTextNo += 1;
    return i;
}

void HUDManager::animateWow(Label* label, GameObject* t, float posX, float startPosY, const std::string& text,
                            Vec4 color) {
    if (label) {
        label->setText(text);
        label->setColor(color);
    }
    if (!t) return;
    const float z = t->transform.localPosition().z;
    t->transform.setLocalPosition(Vec3(posX, startPosY, z));
    startRoutine(moveWow(ObjRef(t), ObjRef(label ? &label->gameObject() : nullptr), kWowRise, kWowSpeed));
}

Routine HUDManager::moveWow(ObjRef t, ObjRef labelObj, float amount, float riseSpeed) {
    if (!t) co_return;
    const float target = t->transform.localPosition().y + amount;
    for (;;) {
        if (!t) co_return;
        if (amount < 10.f) riseSpeed /= 1.02f;
        if (amount < 2.f) {
            wowFinished(t.get());
            co_return;
        }
        Vec3 p = t->transform.localPosition();
        p.y += riseSpeed * Time::deltaTime();
        t->transform.setLocalPosition(p);
        amount = target - p.y;
        if (Label* l = componentOf<Label>(labelObj)) {
            Vec4 c = l->color;
            c.w -= 0.9f * Time::deltaTime();
            l->setColor(c);
        }
        co_await NextFrame{};
    }
}

void HUDManager::wowFinished(GameObject* t) {
    if (!t) return;
    Vec3 p = t->transform.localPosition();
    p.x = kWowParkX;
    t->transform.setLocalPosition(p);
}

void HUDManager::onFixedUpdate() {
    const auto now = static_cast<float>(Time::realtimeSinceStartup());
    realDeltaTime = now - lastRealTime;
    canUpdateGUITextsTimer += Time::fixedDeltaTime();
    if (canUpdateGUITextsTimer > kLabelRefresh) {
        canUpdateGUITextsTimer = 0.f;
        canUpdateGUITexts = true;
    } else {
        canUpdateGUITexts = false;
    }
    CarMover* car = carMover.get();
    if (car) speed = car->getSpeed();
    if (GSM::gameState == GameState::RUNNING) {
        if (GSM::carState == CarState::CRASHED) {
            // The crash's screens come up on top: a pause menu on its way in goes back.
            if (pauseMenuComing()) cancelPauseMenu();
            if (!MyVideoAdManager::IsVideoAvailable() || dailyContinuedOnce) {
                startRoutine(waitAndOver());
                GSM::gameState = GameState::FINISHED;
                show(pauseButton, false);
                exitButtonReady = false;
            } else {
                dailyContinuedOnce = true;
                GSM::gameState = GameState::FINISHED;
                show(panelHUD, false);
                show(panelDailyContinue, true);
                fadeBlackIn(0.35f);
                if (SoundManager* sm = soundManager.get()) sm->fadeOutAllSounds(0.35f);
                if (GameObject* p = panelDailyContinue.get()) {
                    const Vec3 at = p->transform.localPosition();
                    tween::moveLocal(p->transform, Vec3(at.x, 15.f, at.z), 0.35f,
                                     TweenOptions()
                                         .after(0.5f)
                                         .curve(Ease::InQuad)
                                         .then(tween::handler(*this, "afterDailyContinueAnim")));
                }
            }
        }
        if (car) carPosX = car->getPosX();
    }
    if (canUpdateGUITexts) {
        if (auto* s = componentOf<Label>(scoreText)) s->setText(scoreLabelText(curScore));
        if (auto* s = componentOf<Label>(speedText)) s->setText(speedLabelText(speed));
    }
    lastRealTime = static_cast<float>(Time::realtimeSinceStartup());
}

// ------------------------------------------------------------------ count-ins

Routine HUDManager::CountDown() {
    countingIn_ = true;
    GSM::gameState = GameState::STARTING;
    while (!Globals::trafficWarmedUp) co_await WaitSeconds(0.1);
    fadeBlackOut(1.75f);
    co_await WaitSeconds(0.2);
    Label* label = componentOf<Label>(countdown);
    show(countdown, true);
    if (label) label->setEnabled(true);
    for (const char* digit : {"3", "2", "1"}) {
        if ((label = componentOf<Label>(countdown))) label->setText(digit);
        co_await WaitSeconds(0.5);
    }
    if ((label = componentOf<Label>(countdown))) label->setText(LocalizeAtlas::getGoLabel());
    GSM::gameState = GameState::RUNNING;
    show(panelHUDLeft, true);
    show(panelHUDRight, true);
    co_await WaitSeconds(0.7);
    if ((label = componentOf<Label>(countdown))) label->setEnabled(false);
    show(countdown, false);
    countingIn_ = false;
    // The first-run help comes once the count is off the screen: on a phone held upright there
    // is no room for both in the middle, and it is once the car goes that the pedals matter.
    showHelpPanelsForScheme();
}

Routine HUDManager::CountDownAfterPause(bool fadeInMusic) {
    countingInAfterPause_ = true;
    show(countdown, true);
    Label* label = componentOf<Label>(countdown);
    if (label) {
        label->setEnabled(true);
        label->setText("3");
    }
    co_await WaitRealSeconds(0.5);
    if ((label = componentOf<Label>(countdown))) label->setText("2");
    show(panelButtons, false);
    show(optionsPanel, false);
    co_await WaitRealSeconds(0.5);
    if ((label = componentOf<Label>(countdown))) label->setText("1");
    co_await WaitRealSeconds(0.5);
    if ((label = componentOf<Label>(countdown))) label->setText(LocalizeAtlas::getGoLabel());
    if (paused) pause(true);
    reopenHUDAfterPause();
    if (SoundManager* sm = soundManager.get()) {
        if (fadeInMusic)
            sm->fadeInAll(0.35f);
        else
            sm->fadeInAllSounds(0.35f);
    }
    co_await WaitRealSeconds(0.7);
    if ((label = componentOf<Label>(countdown))) label->setEnabled(false);
    show(countdown, false);
    exitButtonReady = true;
    countingInAfterPause_ = false;
}

Routine HUDManager::waitAndOver() {
    co_await WaitSeconds(kGameOverDelay);
    playGameOverScreen();
}

Routine HUDManager::blinkDontForgetBrakes(ObjRef panel) {
    co_await WaitSeconds(0.5);
    show(panel, true);
    co_await WaitSeconds(0.6);
    for (int i = 0; i < 2; ++i) {
        show(panel, false);
        co_await WaitSeconds(0.1);
        show(panel, true);
        co_await WaitSeconds(0.8);
    }
    co_await WaitSeconds(1.3);
    show(panel, false);
}

// ------------------------------------------------------------------ every frame

void HUDManager::onUpdate() {
    if (gameOverShown_) reofferVideos();
    for (const ObjRef& p : {panel_help_brake, panel_help_gas, panel_help_auto_acc})
        if (p && p->activeSelf()) {
            nameTheControls(false);
            break;
        }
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
    payRunOut();
    recordScore();
}

void HUDManager::onAppPause(bool isPaused) {
    // A game sent to the background stays paused: while it runs, while its pause menu is still
    // on the way in, during the start count-in and during the count-in after a pause.
    const bool live = GSM::gameState == GameState::RUNNING || GSM::gameState == GameState::STARTING ||
                      GSM::gameState == GameState::CONTINUE;
    if (live && (!paused || countingInAfterPause_)) {
        if (isPaused) moveInFast();
        if (SoundManager* sm = soundManager.get()) {
            sm->stopAllSounds();
            sm->stopMusic();
        }
    }
    sleepTimeout = isPaused ? kSystemSleep : kNeverSleep;
}

// ------------------------------------------------------------------ pause

void HUDManager::pause(bool /*showBanner*/) {
    paused = !paused;
    Time::setTimeScale(Time::timeScale() < 1.f ? 1.f : kPausedTimeScale);
    if (paused) exitButtonReady = true;
}

void HUDManager::pausePressed() {
    if (pauseMenuComing()) return;  // the menu is on its way in: it comes in and pauses
    if (paused) {
        if (curMenu != -1) moveOut();
    } else {
        moveIn();
    }
}

void HUDManager::moveIn() {
    // Once the run is over its own screens are in front; a second request while the menu comes
    // in changes nothing.
    if (pauseMenuComing() || GSM::gameState == GameState::FINISHED) return;
    cutStartCountIn();
    stopMenuSlides();
    if (optionsPanel && optionsPanel->activeSelf() && curMenu != 1) {
        placeX(optionsPanel, optionsRestX_);
        show(optionsPanel, false);
    }
    show(panelButtons, true);
    if (SoundManager* sm = soundManager.get()) sm->fadeOutAll(0.35f);
    fadeBlackIn(0.35f);
    const float in = pauseMenuRestX_ + menuDiff;
    buttonsSlide_ = pauseMenuSlide_ =
        slideHorizontal(panelButtons.get(), in - xOf(panelButtons), kMenuSlide, "pauseMenuArrived");
    show(panelHUD, false);
    curMenu = 0;
    if (!panelButtons) pauseMenuArrived();
}

void HUDManager::pauseMenuArrived() {
    pauseMenuSlide_ = 0;
    if (!paused) pause(true);
}

void HUDManager::moveInFast() {
    cutStartCountIn();
    if (countingInAfterPause_) {
        // Sent away while counting in after a pause: back to the pause menu.
        stopRoutine(countInAfterPause_);
        countingInAfterPause_ = false;
        if (auto* l = componentOf<Label>(countdown)) l->setEnabled(false);
        show(countdown, false);
    }
    stopMenuSlides();
    placeX(optionsPanel, optionsRestX_);
    show(optionsPanel, false);
    show(panelButtons, true);
    tween::stop(faderTween_);
    enableFader();
    fadeBlackUpdate(kFaderAlpha);
    placeX(panelButtons, pauseMenuRestX_ + menuDiff);
    show(panelHUD, false);
    curMenu = 0;
    if (!paused) pause(true);
    exitButtonReady = true;
}

void HUDManager::stopMenuSlides() {
    for (TweenId* t : {&pauseMenuSlide_, &buttonsSlide_, &optionsSlide_}) {
        tween::stop(*t);
        *t = 0;
    }
}

void HUDManager::cancelPauseMenu() {
    stopMenuSlides();
    placeX(panelButtons, pauseMenuRestX_);
    show(panelButtons, false);
    curMenu = -1;
    show(panelHUD, true);
    fadeBlackOut(0.35f);
    if (SoundManager* sm = soundManager.get()) sm->fadeInMusic(0.35f);
}

void HUDManager::cutStartCountIn() {
    if (!countingIn_) return;
    stopRoutine(countIn_);
    countingIn_ = false;
    if (auto* l = componentOf<Label>(countdown)) l->setEnabled(false);
    show(countdown, false);
    if (GSM::gameState == GameState::STARTING)
        countInAgain_ = true;  // it counts in from "3" when the run resumes
    else
        showHelpPanelsForScheme();  // cut while "GO!" was up: what came after it
}

void HUDManager::resumeBeforeTheStart() {
    // The start count-in is the count-in after this pause: the car stands until "GO!" anyway.
    countInAgain_ = false;
    fadeBlackOut(0.35f);
    if (curMenu == 1) {
        storeOptions();
        optionsSlide_ = slideHorizontal(optionsPanel.get(), optionsRestX_ - xOf(optionsPanel), kSlide,
                                        "disableButtonsAndOptionsPanel");
    }
    if (curMenu == 0)
        buttonsSlide_ = slideHorizontal(panelButtons.get(), pauseMenuRestX_ - xOf(panelButtons), kSlide,
                                        "disableButtonsAndOptionsPanel");
    curMenu = -1;
    if (paused) pause(true);
    reopenHUDAfterPause();
    if (SoundManager* sm = soundManager.get()) sm->fadeInAll(0.35f);
    exitButtonReady = true;
    countIn_ = startRoutine(CountDown());
}

void HUDManager::storeOptions() {
    SaveGameManager::saveSoundVolume(SoundManager::soundVolume);
    SaveGameManager::saveMusicVolume(SoundManager::musicVolume);
    SaveGameManager::saveSteeringMode(steeringStoreName(GSM::controllerMode));
    SaveGameManager::saveAccelerationMode(GSM::accelerationMode == AccelerationMode::MANUAL ? "MANUAL" : "AUTO");
    GSM::selektorEnabled = true;
    GSM::hornEnabled = true;
    show(button_selektor, false);
    show(button_selektor, true);
    setupSleepTimeout();
}

void HUDManager::moveOut() {
    if (countInAgain_) {
        resumeBeforeTheStart();
        return;
    }
    countInAfterPause_ = startRoutine(CountDownAfterPause(true));
    fadeBlackOut(0.35f);
    if (curMenu == 1) {
        optionsSlide_ = slideHorizontal(optionsPanel.get(), optionsRestX_ - xOf(optionsPanel));
        storeOptions();
    }
    if (curMenu == 0) buttonsSlide_ = slideHorizontal(panelButtons.get(), pauseMenuRestX_ - xOf(panelButtons));
    curMenu = -1;
}

void HUDManager::reopenHUDAfterPause() {
    show(panelHUD, true);
    SwitchSteeringPanelTo(GSM::controllerMode, GSM::accelerationMode);
}

void HUDManager::setupSleepTimeout() { sleepTimeout = kNeverSleep; }
void HUDManager::disableButtonsPanel() { show(panelButtons, false); }
void HUDManager::disableButtonsAndOptionsPanel() {
    show(panelButtons, false);
    show(optionsPanel, false);
}

// ------------------------------------------------------------------ continue offer

void HUDManager::afterDailyContinueAnim() {
    // Declined (or left) while the offer was still sliding in: nothing waits for an answer.
    if (!panelDailyContinue || !panelDailyContinue->activeSelf() || GSM::gameState != GameState::FINISHED) return;
    if (!paused) pause(true);
    closeDialogCallback = "dailyContinueRejected";
}

void HUDManager::watchVideoContinuePressed() {
    // Only the offer on screen may ask: a completed video otherwise would bring back a car
    // that never crashed.
    if (!panelDailyContinue || !panelDailyContinue->activeSelf()) return;
    shouldRewardContinue = true;
    MyVideoAdManager::DisplayVideo();
}

RunHud::AfterRunScreen HUDManager::afterRunScreen() const {
    auto shown = [](const ObjRef& panel) { return panel && panel->activeInHierarchy(); };
    if (shown(panelDailyContinue)) return AfterRunScreen::ContinueOffer;
    if (shown(panelGameOver)) return AfterRunScreen::GameOver;
    return AfterRunScreen::None;
}

void HUDManager::answerAfterRunScreen(AfterRunScreen screen) {
    if (screen == AfterRunScreen::ContinueOffer) dailyContinueRejected();
    if (screen == AfterRunScreen::GameOver) restartPressed();
}

void HUDManager::dailyContinueRejected() {
    if (gameOverShown_) return;  // the "no" button and the back key in one moment
    shouldRewardContinue = false;
    show(panelHUD, false);
    show(panelDailyContinue, false);
    Time::setTimeScale(1.f);
    GSM::gameState = GameState::FINISHED;
    playGameOverScreen();
    closeDialogCallback.clear();
}

void HUDManager::dailyContinueAccepted() {
    shouldRewardContinue = false;
    GSM::gameState = GameState::CONTINUE;
    fadeBlackOut(0.35f);
    countInAfterPause_ = startRoutine(CountDownAfterPause(false));
    show(panelDailyContinue, false);
    closeDialogCallback.clear();
}

// ------------------------------------------------------------------ leaving

void HUDManager::leaveTo(const char* menu, bool systemSleep) {
    // A finished run is paid and stored however it is left, before its results are up or after.
    if (GSM::gameState == GameState::FINISHED) {
        payRunOut();
        recordScore();
    }
    Time::setTimeScale(1.f);
    if (systemSleep) sleepTimeout = kSystemSleep;
    GSM::menuToLoad = menu;
    world().loadScene("menu_loader");
}

void HUDManager::restartPressed() { leaveTo("restart", false); }
void HUDManager::mainMenuPressed() { leaveTo("menu", true); }
void HUDManager::garagePressed() { leaveTo("carselect_new", true); }

// ------------------------------------------------------------------ results

void HUDManager::payRunOut() {
    if (runPaid_) return;
    runPaid_ = true;
    SaveGameManager::incrementTimesPlayed();
    finalizedScore = finalizeScore(curScore);
    Globals::addCoins(finalizedScore);
    SecureSaveGameManager::saveTotalCoins(Globals::totalCoins, true);
    SaveGameManager::increaseTotalMoney(finalizedScore);
}

void HUDManager::recordScore() {
    if (scoreRecorded_) return;
    scoreRecorded_ = true;
    if (MyGameCenterManagerGlobal::IsSignedIn()) {
        MyGameCenterManagerGlobal::postScore(finalizedScore);
        MyGameCenterManagerGlobal::scoreAchievements(finalizedScore);
    }
    const float best = SaveGameManager::getBestSprintScoreNormal();
    if (best < static_cast<float>(finalizedScore))
        SaveGameManager::saveBestSprintScoreNormal(static_cast<float>(finalizedScore));
}

void HUDManager::playGameOverScreen() {
    if (gameOverShown_) return;
    gameOverShown_ = true;
    payRunOut();
    show(panelGameOver, true);
    show(watchAndShareButton, false);
    fadeBlackIn(0.35f);
    const std::string shown = std::to_string(finalizedScore);
    if (auto* l = componentOf<Label>(finalScore)) l->setText(shown);
    if (auto* l = componentOf<Label>(coinsEarnedLabel)) l->setText(shown);
    if (SoundManager* sm = soundManager.get()) sm->fadeOutAllSounds(0.35f);
    if (GameObject* p = panelGameOver.get()) {
        const Vec3 at = p->transform.localPosition();
        tween::moveLocal(p->transform, Vec3(at.x, 20.f, at.z), 0.35f,
                         TweenOptions().curve(Ease::OutQuad).then(tween::handler(*this, "setNewScore")));
    } else {
        setNewScore();
    }
    show(panelHUD, false);
}

void HUDManager::setNewScore() {
    recordScore();
    if (!paused) pause(true);
}

void HUDManager::watchVideoPressed() {
    videoAsker_ = 1;
    videoAsked_[0] = true;
    if (auto* b = componentOf<Button>(button_watch_video)) b->setIsEnabled(false);
    if (auto* l = componentOf<Label>(label_vungle_button)) {
        if (!videoCaptionKept_) {
            videoCaptionKey_ = l->key();
            videoCaptionText_ = l->text();
            videoCaptionKept_ = true;
        }
        l->setText(LocalizeAtlas::getWaitingLabel());
    }
    MyVideoAdManager::DisplayVideo();
}

void HUDManager::watchVideo500Pressed() {
    videoAsker_ = 2;
    videoAsked_[1] = true;
    if (auto* b = componentOf<Button>(button_watch_500_video)) b->setIsEnabled(false);
    MyVideoAdManager::DisplayVideo();
}

void HUDManager::DidCompleteRewardedVideoEvent() {
    if (shouldRewardContinue) {
        dailyContinueAccepted();
        return;
    }
    if (videoAsker_ > 0) videoPaid_[videoAsker_ - 1] = true;
    videoAsker_ = 0;
    displayRewardDialog(kVideoReward);
    SaveGameManager::increaseTotalMoney(kVideoReward);
    slideHorizontal(panel_vungle.get(), -800.f);
}

void HUDManager::reofferVideos() {
    // A button whose video paid stays off for the rest of the run. One whose video closed early,
    // or that found none ready, comes back once a fresh video has loaded.
    if (!(videoAsked_[0] && !videoPaid_[0]) && !(videoAsked_[1] && !videoPaid_[1])) return;
    if (!MyVideoAdManager::IsVideoAvailable()) return;
    if (videoAsked_[0] && !videoPaid_[0]) {
        videoAsked_[0] = false;
        if (auto* b = componentOf<Button>(button_watch_video)) b->setIsEnabled(true);
        if (auto* l = componentOf<Label>(label_vungle_button); l && videoCaptionKept_) {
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

void HUDManager::displayRewardDialog(int reward) {
    setModalLevel(MODAL_LEVEL_2);
    if (auto* fader = componentOf<Widget>(sprite_black_fader)) fader->setColliderEnabled(true);
    show(panel_vungle_reward, true);
    if (auto* l = componentOf<Label>(label_vungle_success)) l->setText(LocalizeAtlas::getRewardLabel(reward));
    closeDialogCallback = "vungleRewardBackPressed";
}

void HUDManager::displayNoRewardDialog() {
    setModalLevel(MODAL_LEVEL_2);
    if (auto* fader = componentOf<Widget>(sprite_black_fader)) fader->setColliderEnabled(true);
    show(panel_vungle_reward, true);
    if (auto* l = componentOf<Label>(label_vungle_success)) l->setText(LocalizeAtlas::getVungleNoRewardLabel());
    closeDialogCallback = "vungleRewardBackPressed";
}

void HUDManager::vungleRewardBackPressed() {
    setModalLevel(MODAL_LEVEL_1);
    show(panel_vungle_reward, false);
    closeDialogCallback.clear();
}

void HUDManager::setModalLevel(float to) {
    if (auto* fader = componentOf<Widget>(sprite_black_fader)) fader->setDepth(static_cast<int>(to));
}

void HUDManager::shareScreenPressed() {
    // The share component the scene names, else the program's one; the text ends with this
    // game's store page.
    auto* share = androidNativeShare ? androidNativeShare->getComponent<AndroidNativeShare>() : nullptr;
    if (!share) share = AndroidNativeShare::Instance();
    if (share) share->ShareScreenshot("Dravio", "#Dravio : " + GeneralUtils::appPage);
}

void HUDManager::ggsLeaderboardsPressed() { MyGameCenterManagerGlobal::showLeaderBoard(); }
void HUDManager::ggsAchievementsPressed() { MyGameCenterManagerGlobal::showAchievements(); }
void HUDManager::downloadZephPressed() { GeneralUtils::goToZephPage(); }

void HUDManager::playWatchAndShare() {
    if (!watchAndShareButton || watchAndShareButton->activeSelf()) return;
    watchAndShareButton->setActive(true);
    startRoutine(scaleFromXtoOne(watchAndShareButton, 0.f, 3.4f));
}

// ------------------------------------------------------------------ control panels

void HUDManager::SwitchSteeringPanelTo(ControllerMode c, AccelerationMode a) {
    for (const ObjRef& p :
         {digitalGasBrakePanel, digitalSteerPanel, digitalSteerAutoAccPanel, analogSteerPanel, wheelSteerPanel})
        show(p, false);
    const bool autoAcc = a == AccelerationMode::AUTO;
    switch (c) {
        case ControllerMode::ANALOG:
            GSM::controllerMode = ControllerMode::ANALOG;
            if (!autoAcc) show(analogSteerPanel, true);
            break;
        case ControllerMode::DIGITAL:
            GSM::controllerMode = ControllerMode::DIGITAL;
            if (autoAcc) {
                show(digitalSteerAutoAccPanel, true);
            } else {
                show(digitalSteerPanel, true);
                show(digitalGasBrakePanel, true);
            }
            break;
        case ControllerMode::WHEEL:
            GSM::controllerMode = ControllerMode::WHEEL;
            show(wheelSteerPanel, true);
            if (!autoAcc) show(digitalGasBrakePanel, true);
            break;
    }
    if (autoAcc) {
        GSM::accelerationMode = AccelerationMode::AUTO;
        show(analogSteerPanel, false);
        const bool analog = c == ControllerMode::ANALOG;
        show(button_brakeForAutoAccAnalog, analog);
        show(button_brakeForAutoAccDigital, !analog);
    } else {
        show(button_brakeForAutoAccAnalog, false);
        show(button_brakeForAutoAccDigital, false);
        GSM::accelerationMode = AccelerationMode::MANUAL;
        gasPressed(false);
    }
    brakePressed(false);
    refreshSchemeCaptions();
}

void HUDManager::refreshSchemeCaptions() {
    if (auto* l = componentOf<Label>(steeringCaption)) {
        switch (GSM::controllerMode) {
            case ControllerMode::ANALOG: l->setKey("label_tilt"); break;
            case ControllerMode::DIGITAL: l->setKey("label_touch"); break;
            case ControllerMode::WHEEL: l->setKey("label_wheel"); break;
        }
    }
    if (auto* l = componentOf<Label>(accelerationCaption))
        l->setKey(GSM::accelerationMode == AccelerationMode::AUTO ? "label_auto" : "label_manual");
}

void HUDManager::steeringTypePressed() {
    ControllerMode next = ControllerMode::ANALOG;
    switch (GSM::controllerMode) {
        case ControllerMode::ANALOG: next = ControllerMode::DIGITAL; break;
        case ControllerMode::DIGITAL: next = ControllerMode::WHEEL; break;
        case ControllerMode::WHEEL: next = ControllerMode::ANALOG; break;
    }
    SwitchSteeringPanelTo(next, GSM::accelerationMode);
}

void HUDManager::accelerationTypePressed() {
    SwitchSteeringPanelTo(GSM::controllerMode, GSM::accelerationMode == AccelerationMode::AUTO
                                                   ? AccelerationMode::MANUAL
                                                   : AccelerationMode::AUTO);
}

void HUDManager::optionsPressed() {
    if (curMenu != 0 || pauseMenuComing()) return;  // the pause menu in place first
    curMenu = 1;
    show(optionsPanel, true);
    refreshSchemeCaptions();
    if (OptionsSliderManager* o = optionsSliderManager.get()) o->initSliders();
    optionsSlide_ = slideHorizontal(optionsPanel.get(), optionsRestX_ - menuDiff - xOf(optionsPanel));
    buttonsSlide_ = slideHorizontal(panelButtons.get(), pauseMenuRestX_ - xOf(panelButtons));
}

void HUDManager::optionsOKPressed() {
    if (curMenu != 1) return;
    if (SoundManager* sm = soundManager.get()) sm->stopAllSounds();
    moveOut();
}

void HUDManager::gasPressed(bool pressed) {
    if (CarMover* car = carMover.get()) car->setGasPressed(pressed);
}

void HUDManager::brakePressed(bool pressed) {
    if (CarMover* car = carMover.get()) car->setBrakePressed(pressed);
    if (pressed && GSM::gameState == GameState::RUNNING) GSM::timesBrakePressed += 1;
}

void HUDManager::selektorPressed(bool pressed) { carcontrols::applySelektor(pressed); }
void HUDManager::leftPressed(bool pressed) { carcontrols::applyLeft(pressed); }
void HUDManager::rightPressed(bool pressed) { carcontrols::applyRight(pressed); }

// ------------------------------------------------------------------ help panels

void HUDManager::showHelpPanelsForScheme() {
    // Shown on the first runs with a scheme; the run counts once the panels were on screen.
    const ControllerMode c = GSM::controllerMode;
    const AccelerationMode a = GSM::accelerationMode;
    const std::string key = helpRunsKey(c, a);
    const int runs = SaveGameManager::getHelpRuns(key);
    if (runs >= helpRuns) return;
    SaveGameManager::saveHelpRuns(key, runs + 1);
    const bool autoAcc = a == AccelerationMode::AUTO;
    show(panel_help_brake, true);
    show(panel_help_gas, !autoAcc);
    show(panel_help_auto_acc, autoAcc);
    nameTheControls(true);
    startRoutine([](HUDManager* self, float seconds) -> Routine {
        co_await WaitSeconds(seconds);
        self->brakeHelperPressed();
        self->gasHelperPressed();
        self->autoAccHelperPressed();
    }(this, helpPanelSeconds));
}

std::string HUDManager::helpKeyFor(const std::string& touchKey, InputDevice device) {
    switch (device) {
        case InputDevice::TouchScreen: return touchKey;
        case InputDevice::Keyboard: return touchKey + "_keyboard";
        case InputDevice::Controller: return touchKey + "_controller";
    }
    return touchKey;
}

void HUDManager::nameTheControls(bool force) {
    // The help names what the player plays with: the finger on a touch screen, the keys, or the
    // controller's triggers, following the last of them used while it is up.
    const InputDevice device = Input::lastDevice();
    if (!force && device == helpDevice_) return;
    helpDevice_ = device;
    for (const HelpText& h : helpTexts_)
        if (auto* l = componentOf<Label>(h.label); l && !h.touchKey.empty()) l->setKey(helpKeyFor(h.touchKey, device));
}

void HUDManager::brakeHelperPressed() { show(panel_help_brake, false); }
void HUDManager::gasHelperPressed() { show(panel_help_gas, false); }
void HUDManager::autoAccHelperPressed() { show(panel_help_auto_acc, false); }

// ------------------------------------------------------------------ transitions

TweenId HUDManager::slideHorizontal(GameObject* panel, float amount, float time, std::string oncomplete) {
    if (!panel) return 0;
    const Vec3 from = panel->transform.localPosition();
    TweenOptions o = TweenOptions().curve(Ease::InQuad).realTime();
    if (!oncomplete.empty()) o.then(tween::handler(*this, std::move(oncomplete)));
    return tween::moveLocal(panel->transform, Vec3(from.x + amount, from.y, from.z), time, std::move(o));
}

Routine HUDManager::scaleFromXtoOne(ObjRef target, float /*amount*/, float scaleSpeed) {
    if (!target) co_return;
    target->transform.setLocalScale(target->transform.localScale() * 3.f);
    while (target && target->transform.localScale().x >= 1.1f) {
        Vec3 s = target->transform.localScale();
        const float d = scaleSpeed * realDeltaTime;
        target->transform.setLocalScale(Vec3(s.x - d, s.y - d, s.z - d));
        co_await NextFrame{};
    }
    if (target) target->transform.setLocalScale(Vec3(1.f));
}

void HUDManager::fadeBlackIn(float time) {
    enableFader();
    tween::stop(faderTween_);
    faderTween_ = tween::value(&gameObject(), 0.f, kFaderAlpha, time, [this](float a) { fadeBlackUpdate(a); });
}

void HUDManager::fadeBlackOut(float time) {
    tween::stop(faderTween_);
    faderTween_ = tween::value(
        &gameObject(), kFaderAlpha, 0.f, time, [this](float a) { fadeBlackUpdate(a); },
        TweenOptions().realTime().then(tween::handler(*this, "fadeOutBlackComplete")));
}

void HUDManager::fadeBlackUpdate(float value) {
    if (auto* s = componentOf<Sprite>(sprite_black_fader)) s->setColor(Vec4(0.f, 0.f, 0.f, value));
}

void HUDManager::enableFader() {
    show(sprite_black_fader, true);
    if (auto* s = componentOf<Sprite>(sprite_black_fader)) s->setEnabled(true);
}

void HUDManager::disableFader() {
    if (auto* s = componentOf<Sprite>(sprite_black_fader)) s->setEnabled(false);
    show(sprite_black_fader, false);
}

}  // namespace dravio
