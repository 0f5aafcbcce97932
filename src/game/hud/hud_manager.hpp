#pragma once
// HUDManager: the screen around a run, on the scene object "HUDManager" of the run scenes.
// It finds its scene objects by name on the first frame (a missing one is skipped), watches for
// the crash, runs the pause and options menus and leaves the run through the loader scene. Its
// parts do the rest: the score and the close passes' "+N", the count-ins, the once-per-run
// continue offer, the results and their pay-out, the control panels and their help, the menus'
// slides and the black fader that dims the road behind them.
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/object_ref.hpp"
#include "game/core/game_types.hpp"
#include "game/core/run_hud.hpp"
#include "game/hud/black_fader.hpp"
#include "game/hud/continue_offer.hpp"
#include "game/hud/control_panels.hpp"
#include "game/hud/count_in.hpp"
#include "game/hud/help_panels.hpp"
#include "game/hud/hud_scoring.hpp"
#include "game/hud/panel_slides.hpp"
#include "game/hud/run_results.hpp"

namespace dravio {

class CarMover;
class SoundManager;
class OptionsSliderManager;

class HUDManager : public RunHud {
    DRAVIO_COMPONENT(HUDManager)
public:
    static constexpr float kPausedTimeScale = 0.00000001f;  // not 0: time still creeps on
    static constexpr int kNeverSleep = -1;                  // screen sleep timeouts, as the platform reads them
    static constexpr int kSystemSleep = -2;

    static inline float curScore = 0.f;
    static inline std::string closeDialogCallback;

    // ---- run lifecycle ----
    bool paused = false;
    int curMenu = -1;  // -1 none, 0 pause menu, 1 options
    bool exitButtonReady = true;
    CompRef<CarMover> carMover;
    CompRef<SoundManager> soundManager;
    int sleepTimeout = kSystemSleep;                  // what the screen is asked to do while this run lasts
    std::string lensFlareObject = "LensFlareCamera";  // deactivated at creation when the scene has it

    // ---- scene objects of the run ----
    ObjRef panelHUD, panelHUDLeft, panelHUDRight, pauseButton, panelButtons, optionsPanel, dirtyLens;
    CompRef<OptionsSliderManager> optionsSliderManager;

    // ---- parts ----
    HudScoring scoring{*this};
    CountIn countIn{*this};
    ContinueOffer offer{*this};
    RunResults results{*this};
    ControlPanels controls{*this};
    HelpPanels help{*this};
    PanelSlides slides{*this};
    BlackFader fader{*this};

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

    void playWow(float posX, float carSpeed) override;
    AfterRunScreen afterRunScreen() const override;
    void answerAfterRunScreen(AfterRunScreen screen) override;

    // ---- the pause and options menus ----
    void pausePressed();
    void pause(bool showBanner);
    void moveIn();
    void moveInFast();
    void moveOut();
    void pauseMenuArrived();  // the pause menu's slide in has ended
    void reopenHUDAfterPause();
    void optionsPressed();
    void optionsOKPressed();
    void setupSleepTimeout();
    void disableButtonsPanel();
    void disableButtonsAndOptionsPanel();
    void shakeAndPause() { pause(true); }

    // ---- leaving ----
    void restartPressed();
    void mainMenuPressed();
    void garagePressed();

    void DidCompleteRewardedVideoEvent();

private:
    void bindSceneObjects();
    void cancelPauseMenu();
    void resumeBeforeTheStart();
    void storeOptions();
    void leaveTo(const char* menu, bool systemSleep);
    Event<>::Token videoToken_ = 0;
    bool videoSubscribed_ = false;
};

}  // namespace dravio
