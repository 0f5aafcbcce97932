#pragma once
// HUDManager: the screen around a run, on the scene object "HUDManager" of the run scenes.
// It scores the close passes and floats their "+N", counts the run in, watches for the crash,
// makes the once-per-run continue offer, pays the run out on the game-over screen, runs the pause
// and options menus and the control panels of the chosen scheme, and leaves the run through
// the loader scene. Its scene objects are found by name on the first frame; a missing one is
// skipped. Menus slide in and out and the black fader dims the road behind them.
#include <array>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/core/game_types.hpp"
#include "game/core/run_hud.hpp"

namespace dravio {

class CarMover;
class Label;
class SoundManager;
class OptionsSliderManager;

class HUDManager : public RunHud {
    DRAVIO_COMPONENT(HUDManager)
public:
    // ---- timings, seconds ----
    static constexpr float kLabelRefresh = 0.15f;  // physics seconds between score/speed refreshes
    static constexpr float kWowRise = 80.f;        // UI units a "+N" rises
    static constexpr float kWowSpeed = 55.f;       // UI units per second it rises at first
    static constexpr float kWowParkX = 5000.f;     // local x of a parked "+N"
    static constexpr float kWowSideX = 120.f;      // how far beside the centre a "+N" appears
    static constexpr float kWowStartY = -30.f;
    static constexpr float kGameOverDelay = 0.9f;           // scaled seconds from a crash to game over
    static constexpr float kMenuSlide = 0.35f;              // the pause menu coming in
    static constexpr float kSlide = 0.3f;                   // every other slide
    static constexpr float kFaderAlpha = 0.75f;             // the fader's darkest
    static constexpr float kPausedTimeScale = 0.00000001f;  // not 0: time still creeps on
    static constexpr int kNeverSleep = -1;                  // screen sleep timeouts, as the platform reads them
    static constexpr int kSystemSleep = -2;
    static constexpr int kVideoReward = 500;  // cash of an after-run video

    // ---- run scoring ----
    static inline float curScore = 0.f;
    std::vector<ObjRef> wowTexts;       // "WowText_1" .. "WowText_4"
    std::vector<ObjRef> wowTransforms;  // the same objects, whose transforms move
    int curWowTextNo = 0;
    Vec4 yellowColorWow{1.f, 0.78f, 0.f, 1.f};
    float carPosX = 0.f;
    float speed = 0.f;
    float canUpdateGUITextsTimer = 0.f;
    bool canUpdateGUITexts = false;
    float realDeltaTime = 0.f;
    float lastRealTime = 0.f;
    ObjRef scoreText, speedText;

    // ---- run lifecycle ----
    bool paused = false;
    int curMenu = -1;  // -1 none, 0 pause menu, 1 options
    bool exitButtonReady = true;
    bool dailyContinuedOnce = false;
    bool shouldRewardContinue = false;
    float menuDiff = 1152.f;
    static inline std::string closeDialogCallback;
    CompRef<CarMover> carMover;
    CompRef<SoundManager> soundManager;
    int sleepTimeout = kSystemSleep;                  // what the screen is asked to do while this run lasts
    std::string lensFlareObject = "LensFlareCamera";  // deactivated at creation when the scene has it

    // ---- results ----
    int finalizedScore = 0;
    float MODAL_LEVEL_1 = 50.f;
    float MODAL_LEVEL_2 = 255.f;
    ObjRef androidNativeShare;
    ObjRef finalScore, coinsEarnedLabel, button_watch_video, label_vungle_button, button_watch_500_video, panel_vungle,
        panel_vungle_reward, label_vungle_success, watchAndShareButton;

    // ---- scene objects of the run ----
    ObjRef sprite_black_fader, panelHUD, panelHUDLeft, panelHUDRight, pauseButton, countdown, panelButtons,
        panelGameOver, panelDailyContinue, dirtyLens;

    // ---- control panels and options ----
    ObjRef analogSteerPanel, digitalSteerPanel, digitalGasBrakePanel, digitalSteerAutoAccPanel, wheelSteerPanel,
        button_brakeForAutoAccAnalog, button_brakeForAutoAccDigital, button_selektor, optionsPanel;
    CompRef<OptionsSliderManager> optionsSliderManager;
    ObjRef steeringCaption, accelerationCaption;  // the options' scheme buttons' captions

    // ---- brake reminder and help panels ----
    ObjRef panel_dont_forget_brakes_left, panel_dont_forget_brakes_right, panel_dont_forget_brakes_middle;
    ObjRef panel_help_brake, panel_help_gas, panel_help_auto_acc;
    float helpPanelSeconds = 6.f;  // scaled seconds a help panel stays unless its button closes it
    int helpRuns = 2;              // runs with a scheme on which its help panel is shown

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onAppPause(bool isPaused) override;
    void onAppQuit() override;
    ~HUDManager() override;

    // ---- scoring ----
    void playWow(float posX, float carSpeed) override;
    AfterRunScreen afterRunScreen() const override;
    void answerAfterRunScreen(AfterRunScreen screen) override;
    int selectEmptyWowText();
    void animateWow(Label* label, GameObject* transform, float posX, float startPosY, const std::string& text,
                    Vec4 color);
    Routine moveWow(ObjRef transform, ObjRef label, float amount, float speed);
    void wowFinished(GameObject* transform);

    // ---- lifecycle ----
    void pausePressed();
    void restartPressed();
    void mainMenuPressed();
    void garagePressed();
    void watchVideoContinuePressed();
    void dailyContinueRejected();
    void dailyContinueAccepted();
    void pause(bool showBanner);
    void moveIn();
    void moveInFast();
    void moveOut();
    void reopenHUDAfterPause();
    Routine CountDown();
    Routine CountDownAfterPause(bool fadeInMusic);
    Routine waitAndOver();
    Routine blinkDontForgetBrakes(ObjRef panel);
    void setupSleepTimeout();
    void disableButtonsPanel();
    void disableButtonsAndOptionsPanel();
    void shakeAndPause() { pause(true); }
    void afterDailyContinueAnim();
    void pauseMenuArrived();  // the pause menu's slide in has ended

    // ---- results ----
    void playGameOverScreen();
    void setNewScore();
    void watchVideoPressed();
    void watchVideo500Pressed();
    void DidCompleteRewardedVideoEvent();
    void displayRewardDialog(int reward);
    void displayNoRewardDialog();
    void vungleRewardBackPressed();
    void setModalLevel(float to);
    void shareScreenPressed();
    void ggsLeaderboardsPressed();
    void ggsAchievementsPressed();
    void downloadZephPressed();
    void playWatchAndShare();

    // ---- control panels and options ----
    void SwitchSteeringPanelTo(ControllerMode controllerMode, AccelerationMode accelerationMode);
    void steeringTypePressed();
    void accelerationTypePressed();
    void optionsPressed();
    void optionsOKPressed();
    void gasPressed(bool pressed);
    void brakePressed(bool pressed);
    void selektorPressed(bool pressed);
    void leftPressed(bool pressed);
    void rightPressed(bool pressed);
    void brakeHelperPressed();
    void gasHelperPressed();
    void autoAccHelperPressed();

    // ---- transitions ----
    TweenId slideHorizontal(GameObject* panel, float amount, float time = kSlide, std::string oncomplete = {});
    Routine scaleFromXtoOne(ObjRef target, float amount, float speed);
    void fadeBlackIn(float time);
    void fadeBlackOut(float time);
    void fadeBlackUpdate(float value);
    void fadeOutBlackComplete() { disableFader(); }
    void enableFader();
    void disableFader();

    // The texts the HUD formats itself.
    static std::string scoreLabelText(float score);  // "f0"
    static std::string speedLabelText(float speed);  // "#": empty when it rounds to 0
    static int finalizeScore(float score);           // nearest, halves to even
    // The stored acceleration mode as the run reads it.
    static AccelerationMode accelerationFromStore(const std::string& stored);
    // The store key of the runs played with a scheme's help shown ("help_runs_TILT_MANUAL").
    static std::string helpRunsKey(ControllerMode c, AccelerationMode a);
    // The help text's key for a device: the touch text's key, with "_keyboard" or "_controller".
    static std::string helpKeyFor(const std::string& touchKey, InputDevice device);

private:
    // ---- the run's flow: one pause, one count-in, one pay-out at a time ----
    bool pauseMenuComing() const { return pauseMenuSlide_ != 0; }
    void cutStartCountIn();
    void stopMenuSlides();
    void cancelPauseMenu();
    void resumeBeforeTheStart();
    void storeOptions();
    void payRunOut();
    void recordScore();
    TweenId pauseMenuSlide_ = 0;  // the pause menu sliding in; the run goes on meanwhile
    TweenId buttonsSlide_ = 0;    // the last slide of the pause menu, either way
    TweenId optionsSlide_ = 0;    // the last slide of the options
    float pauseMenuRestX_ = 0.f;  // where the pause menu rests off the screen
    float optionsRestX_ = 0.f;    // where the options rest
    RoutineId countIn_ = 0;       // the start count-in
    bool countingIn_ = false;     // ... while it runs
    bool countInAgain_ = false;   // a pause cut the start count-in: it counts in anew on resume
    RoutineId countInAfterPause_ = 0;
    bool countingInAfterPause_ = false;
    bool runPaid_ = false;        // the finished run's score is in the cash
    bool scoreRecorded_ = false;  // ... and in the best score and the leaderboard
    bool gameOverShown_ = false;
    void reofferVideos();
    int videoAsker_ = 0;                              // the after-run button whose video shows: 1 video, 2 the +500
    bool videoAsked_[2] = {false, false};             // pressed, waiting for its video to pay
    bool videoPaid_[2] = {false, false};              // its video paid
    std::string videoCaptionKey_, videoCaptionText_;  // the video button's own caption
    bool videoCaptionKept_ = false;

    void bindSceneObjects();
    void show(const ObjRef& o, bool on);
    void refreshSchemeCaptions();
    void leaveTo(const char* menu, bool systemSleep);
    void showHelpPanelsForScheme();
    void nameTheControls(bool force);
    struct HelpText {
        ObjRef label;
        std::string touchKey;  // the scene's key: the text for a touch screen
    };
    std::vector<HelpText> helpTexts_;
    InputDevice helpDevice_ = InputDevice::Keyboard;
    Event<>::Token videoToken_ = 0;
    TweenId faderTween_ = 0;
    bool videoSubscribed_ = false;
};

}  // namespace dravio
